#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace toolkit {

// Flags and answers of message boxes, with the classic values.
inline constexpr unsigned MB_OK = 0x00, MB_YESNO = 0x04, MB_ICONERROR = 0x10, MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1, IDYES = 6, IDNO = 7;

// The modal dialogs the program asks the user through. The application holds one; the widgets
// module installs the drawn boxes, tests install TScriptedDialogs.
class TDialogs {
public:
    virtual ~TDialogs() = default;
    // Text may break lines with '\r'. Returns IDOK, IDYES or IDNO; runs a nested loop in which timers
    // and painting go on.
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
    // The folder the user picked, or none when cancelled.
    virtual std::optional<std::string> BrowseForFolder(const std::string& initialFolder) = 0;
};

// Answers dialogs from a script and records what was asked. An unscripted message box answers
// IDOK (IDNO for Yes/No); an unscripted folder picker is cancelled.
class TScriptedDialogs : public TDialogs {
public:
    struct TShownBox {
        std::string Text;
        std::string Caption;
        unsigned Flags = 0;
    };

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    std::optional<std::string> BrowseForFolder(const std::string& initialFolder) override;

    std::vector<TShownBox> Shown;
    std::vector<std::string> FolderRequests;
    std::deque<int> Answers;
    std::deque<std::optional<std::string>> Folders;
};

} // namespace toolkit
