// Windows: the common item dialogs (IFileOpenDialog, IFileSaveDialog).
#ifdef _WIN32
#include <windows.h>
#include <shobjidl.h>

#include <string>
#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/file_dialog.hpp"
#include "platform/windows_text.hpp"

namespace kalvo {

namespace {

// Shows a modal Windows file dialog and turns its HRESULTs into a DialogOutcome.
// WindowsFileDialog::show enters a COM apartment, sets up an open or save dialog from the request,
// blocks in Show and reads back the file-system path. Com and ComApartment undo their work on
// every return, in reverse order of declaration. Results of the settings made before Show are
// ignored, so a refused title or folder does not stop the dialog.
std::string system_message(HRESULT hr) {
    return error_description(std::error_code(static_cast<int>(hr), std::system_category()));
}

template <typename T>
struct Com {
    T* p = nullptr;
    ~Com() {
        if (p != nullptr) p->Release();
    }
};

struct ComApartment {
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ~ComApartment() {
        // S_FALSE, for a thread already initialised the same way, also counts as success and needs
        // its own CoUninitialize. A failed call must not be balanced.
        if (SUCCEEDED(hr)) CoUninitialize();
    }
};

}  // namespace

DialogOutcome WindowsFileDialog::show(const FileDialogRequest& request) {
    // Declared before the interfaces, so they are released while COM is still up.
    ComApartment com;
    Com<IFileDialog> dialog;
    const CLSID cls = request.kind == DialogKind::Save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog;
    HRESULT hr = CoCreateInstance(cls, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                                  reinterpret_cast<void**>(&dialog.p));
    if (FAILED(hr)) return {DialogOutcome::Kind::Failed, {}, system_message(hr)};
    const std::wstring title = wide_from_utf8(request.title);
    const std::wstring filter_name = wide_from_utf8(request.filter_name);
    const std::wstring filter_spec = wide_from_utf8(filter_patterns(request, ";"));
    // Holds bare pointers into filter_name and filter_spec, so both strings must live until
    // SetFileTypes has read them.
    const COMDLG_FILTERSPEC filter{filter_name.c_str(), filter_spec.c_str()};
    dialog.p->SetTitle(title.c_str());
    dialog.p->SetFileTypes(1, &filter);
    if (!request.filter_extension.empty()) dialog.p->SetDefaultExtension(wide_from_utf8(request.filter_extension).c_str());
    if (!request.proposed_name.empty()) dialog.p->SetFileName(wide_from_utf8(request.proposed_name).c_str());
    const std::string folder = existing_folder(request.start_folder);
    if (!folder.empty()) {
        Com<IShellItem> item;
        if (SUCCEEDED(SHCreateItemFromParsingName(wide_from_utf8(folder).c_str(), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(&item.p))))
            dialog.p->SetFolder(item.p);
    }
    hr = dialog.p->Show(nullptr);
    // Cancelling comes back as a failing HRESULT, so this test has to precede the general one.
    if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return {DialogOutcome::Kind::Cancelled, {}, {}};
    if (FAILED(hr)) return {DialogOutcome::Kind::Failed, {}, system_message(hr)};
    Com<IShellItem> result;
    if (FAILED(hr = dialog.p->GetResult(&result.p))) return {DialogOutcome::Kind::Failed, {}, system_message(hr)};
    wchar_t* path = nullptr;
    if (FAILED(hr = result.p->GetDisplayName(SIGDN_FILESYSPATH, &path)))
        return {DialogOutcome::Kind::Failed, {}, system_message(hr)};
    // Copies the text before the shell's buffer is freed.
    DialogOutcome outcome{DialogOutcome::Kind::Chosen, std::filesystem::path(path), {}};
    CoTaskMemFree(path);
    return outcome;
}

}  // namespace kalvo
#endif
