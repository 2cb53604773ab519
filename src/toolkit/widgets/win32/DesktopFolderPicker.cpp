/*
 * On Windows, the shell's folder browser is always offered, so Find never returns nullopt and Run
 * never returns the outer nullopt. Run shows SHBrowseForFolderW limited to file-system folders,
 * preselects the start folder through a callback, and narrows the chosen item's path; the inner
 * value is empty on cancel or when the item has no file-system path.
 */
#include "toolkit/widgets/DesktopFolderPicker.h"

#include "platform/win32/WideText.h"
#include "platform/win32/WindowsApi.h"

#include <objbase.h>
#include <shlobj.h>

namespace toolkit {
namespace {

// Opens the dialog at the start folder once it exists.
int CALLBACK StartIn(HWND dialog, UINT message, LPARAM, LPARAM folder) {
    // TRUE says lParam is a path string, not an item list.
    if (message == BFFM_INITIALIZED && folder != 0) ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, folder);
    return 0;
}

} // namespace

std::optional<TDesktopFolderPicker> TDesktopFolderPicker::Find() { return TDesktopFolderPicker("shell"); }

std::optional<std::optional<std::string>> TDesktopFolderPicker::Run(const std::string& initialFolder,
                                                                    const std::string& title) const {
    // The shell's dialog runs its own message loop, owned by our active window, which it disables.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring start = platform::Widen(initialFolder);
    const std::wstring caption = platform::Widen(title);
    BROWSEINFOW info{};
    info.hwndOwner = ::GetActiveWindow();
    info.lpszTitle = caption.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    info.lpfn = &StartIn;
    // 0 means no start folder; the pointer stays valid because start lives until after the dialog
    // returns.
    info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    std::optional<std::string> answer;
    if (PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info)) {
        wchar_t path[MAX_PATH] = {};
        if (::SHGetPathFromIDListW(chosen, path)) answer = platform::Narrow(path);
        ::CoTaskMemFree(chosen);
    }
    // Paired only with a successful CoInitializeEx; S_FALSE counts as success and needs the
    // pairing too.
    if (SUCCEEDED(com)) ::CoUninitialize();
    return answer;
}

} // namespace toolkit
