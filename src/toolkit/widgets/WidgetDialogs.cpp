#include "toolkit/widgets/WidgetDialogs.h"

#include "toolkit/base/Application.h"
#include "toolkit/widgets/DesktopFolderPicker.h"
#include "toolkit/widgets/FolderBrowserForm.h"
#include "toolkit/widgets/MessageBoxForm.h"

namespace toolkit {

int TWidgetDialogs::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    if (!Application) throw Exception("No application to show a message box");
    TMessageBoxForm box(nullptr, text, caption, flags);
    Application->AddForm(box);
    return box.Execute();
}

std::optional<std::string> TWidgetDialogs::BrowseForFolder(const std::string& initialFolder) {
    if (!Application) throw Exception("No application to show a folder picker");
    if (FUseDesktopPicker)
        if (auto picker = TDesktopFolderPicker::Find())
            if (auto answer = picker->Run(initialFolder, "Browse for Folder")) return *answer;
    TFolderBrowserForm browser(nullptr, initialFolder);
    Application->AddForm(browser);
    return browser.Execute();
}

} // namespace toolkit
