#include "toolkit/widgets/WidgetDialogs.h"

#include "toolkit/base/Application.h"
#include "toolkit/widgets/DesktopFolderPicker.h"
#include "toolkit/widgets/FolderBrowserForm.h"
#include "toolkit/widgets/MessageBoxForm.h"

#include <cstdlib>
#include <fstream>

namespace toolkit {

namespace {

// A box's text is only drawn; automated runs of the program read what each box said from the
// file named by KUV_DIALOG_LOG, one line per box: caption, a tab, the text with its line breaks
// written as \r and \n.
void LogMessageBox(const std::string& text, const std::string& caption) {
    const char* path = std::getenv("KUV_DIALOG_LOG");
    if (!path || !*path) return;
    std::string line = caption + '\t';
    for (char c : text) {
        if (c == '\r') line += "\\r";
        else if (c == '\n') line += "\\n";
        else line += c;
    }
    std::ofstream(path, std::ios::app) << line << '\n';
}

} // namespace

int TWidgetDialogs::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    if (!Application) throw Exception("No application to show a message box");
    LogMessageBox(text, caption);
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
