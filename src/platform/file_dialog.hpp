// Native open-file and save-file dialogs behind one small interface, so
// every flow that asks for a path can be driven by a scripted fake in tests.
// Linux tries the freedesktop portal, then zenity, then kdialog; Windows
// uses the common item dialogs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process_runner.hpp"

namespace kalvo {

enum class DialogKind : std::uint8_t { Open, Save };

struct FileDialogRequest {
    DialogKind kind = DialogKind::Save;
    std::string title;
    std::string filter_name;       // "JSON"
    std::string filter_extension;  // "json", without the dot
    std::string proposed_name;     // save only; may be empty
    std::string start_folder;      // empty: the dialog's own choice
    std::vector<std::string> more_extensions;  // further ones the same filter shows ("tsv", "xlsx")
};

struct DialogOutcome {
    enum class Kind : std::uint8_t {
        Chosen,       // `path` holds the file
        Cancelled,    // the user closed the dialog
        Unavailable,  // this facility does not exist here; `message` names what to install
        Failed,       // it exists but broke; `message` says how
    } kind = Kind::Cancelled;
    std::filesystem::path path;
    std::string message;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Blocks until the user has chosen; the caller's window is kept alive
    // meanwhile by the backend's waiting hook.
    virtual DialogOutcome show(const FileDialogRequest& request) = 0;
};

// Tries each backend in turn, moving on only while one is unavailable. When
// none exists the outcome is Unavailable with `install_hint` as its message.
class DialogChain : public FileDialogs {
public:
    DialogChain(std::vector<FileDialogs*> backends, std::string install_hint)
        : backends_(std::move(backends)), install_hint_(std::move(install_hint)) {}
    DialogOutcome show(const FileDialogRequest& request) override;

private:
    std::vector<FileDialogs*> backends_;
    std::string install_hint_;
};

// The filter's patterns, "*.csv" and so on, joined by `separator`.
std::string filter_patterns(const FileDialogRequest& request, std::string_view separator);

// The start folder when it names an existing folder, else empty.
std::string existing_folder(const std::string& folder);

// A dialog program started through a ProcessRunner: its argument vector and
// how its exit status and standard error read.
std::vector<std::string> zenity_arguments(const FileDialogRequest& request);
DialogOutcome zenity_outcome(const ProcessResult& result);
std::vector<std::string> kdialog_arguments(const FileDialogRequest& request);
DialogOutcome kdialog_outcome(const ProcessResult& result);

class ProgramDialog : public FileDialogs {
public:
    using Arguments = std::vector<std::string> (*)(const FileDialogRequest&);
    using Outcome = DialogOutcome (*)(const ProcessResult&);
    // `stop_waiting`: asked while the dialog is open; true closes it (the
    // program is ended) and the outcome is Cancelled.
    ProgramDialog(ProcessRunner& runner, Arguments arguments, Outcome outcome, std::function<void()> while_waiting,
                  std::function<bool()> stop_waiting = {})
        : runner_(runner),
          arguments_(arguments),
          outcome_(outcome),
          while_waiting_(std::move(while_waiting)),
          stop_waiting_(std::move(stop_waiting)) {}
    DialogOutcome show(const FileDialogRequest& request) override;

private:
    ProcessRunner& runner_;
    Arguments arguments_;
    Outcome outcome_;
    std::function<void()> while_waiting_;
    std::function<bool()> stop_waiting_;
};

// "file:///a%20b" -> "/a b"; empty when it is not a local file URI.
std::string path_from_file_uri(std::string_view uri);

#ifndef _WIN32
// org.freedesktop.portal.FileChooser on the session bus. Unavailable when
// there is no bus or no portal with a file chooser.
class PortalFileDialog : public FileDialogs {
public:
    // `stop_waiting` as for ProgramDialog: true closes the portal's request.
    explicit PortalFileDialog(std::function<void()> while_waiting, std::function<bool()> stop_waiting = {})
        : while_waiting_(std::move(while_waiting)), stop_waiting_(std::move(stop_waiting)) {}
    DialogOutcome show(const FileDialogRequest& request) override;

private:
    std::function<void()> while_waiting_;
    std::function<bool()> stop_waiting_;
};
#else
// IFileOpenDialog / IFileSaveDialog, modal to no owner window.
class WindowsFileDialog : public FileDialogs {
public:
    DialogOutcome show(const FileDialogRequest& request) override;
};
#endif

}  // namespace kalvo
