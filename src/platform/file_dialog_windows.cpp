// Windows: the common item dialogs (IFileOpenDialog, IFileSaveDialog).
#ifdef _WIN32
#include <windows.h>
#include <shobjidl.h>

#include <string>

#include "platform/file_dialog.hpp"

namespace kalvo {

namespace {

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string system_message(HRESULT hr) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out;
    if (text != nullptr) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        out.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
        LocalFree(text);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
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
        if (SUCCEEDED(hr)) CoUninitialize();
    }
};

}  // namespace

DialogOutcome WindowsFileDialog::show(const FileDialogRequest& request) {
    ComApartment com;
    Com<IFileDialog> dialog;
    const CLSID cls = request.kind == DialogKind::Save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog;
    HRESULT hr = CoCreateInstance(cls, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                                  reinterpret_cast<void**>(&dialog.p));
    if (FAILED(hr)) return {DialogOutcome::Kind::Failed, {}, system_message(hr)};
    const std::wstring title = wide(request.title);
    const std::wstring filter_name = wide(request.filter_name);
    const std::wstring filter_spec = L"*." + wide(request.filter_extension);
    const COMDLG_FILTERSPEC filter{filter_name.c_str(), filter_spec.c_str()};
    dialog.p->SetTitle(title.c_str());
    dialog.p->SetFileTypes(1, &filter);
    if (!request.filter_extension.empty()) dialog.p->SetDefaultExtension(wide(request.filter_extension).c_str());
    if (!request.proposed_name.empty()) dialog.p->SetFileName(wide(request.proposed_name).c_str());
    const std::string folder = existing_folder(request.start_folder);
    if (!folder.empty()) {
        Com<IShellItem> item;
        if (SUCCEEDED(SHCreateItemFromParsingName(wide(folder).c_str(), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(&item.p))))
            dialog.p->SetFolder(item.p);
    }
    hr = dialog.p->Show(nullptr);
    if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return {DialogOutcome::Kind::Cancelled, {}, {}};
    if (FAILED(hr)) return {DialogOutcome::Kind::Failed, {}, system_message(hr)};
    Com<IShellItem> result;
    if (FAILED(hr = dialog.p->GetResult(&result.p))) return {DialogOutcome::Kind::Failed, {}, system_message(hr)};
    wchar_t* path = nullptr;
    if (FAILED(hr = result.p->GetDisplayName(SIGDN_FILESYSPATH, &path)))
        return {DialogOutcome::Kind::Failed, {}, system_message(hr)};
    DialogOutcome outcome{DialogOutcome::Kind::Chosen, std::filesystem::path(path), {}};
    CoTaskMemFree(path);
    return outcome;
}

}  // namespace kalvo
#endif
