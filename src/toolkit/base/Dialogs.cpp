/*
 * Answers dialogs from scripts: each call is recorded first, then answered from the front of its
 * queue, or by a default once the queue is empty.
 */
#include "toolkit/base/Dialogs.h"

namespace toolkit {

int TScriptedDialogs::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    Shown.push_back({text, caption, flags});
    if (!Answers.empty()) {
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // The low four bits pick the button set: MB_YESNO | MB_ICONERROR is 0x14, masked to 0x04, so
    // it answers IDNO.
    return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
}

std::optional<std::string> TScriptedDialogs::BrowseForFolder(const std::string& initialFolder) {
    FolderRequests.push_back(initialFolder);
    if (Folders.empty()) return std::nullopt;
    auto folder = Folders.front();
    Folders.pop_front();
    return folder;
}

} // namespace toolkit
