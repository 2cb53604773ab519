#pragma once
#include <optional>
#include <string>
#include <vector>

#include "toolkit/base/Form.h"

namespace toolkit {

class TLabel;
class TSpeedButton;

// The folder picker of our own, for desktops without a picker of theirs: the current folder's path
// above a list of its subfolders (".." first, to go up). Up and Down choose, Enter or a double click
// opens, Backspace goes up, OK takes the current folder and Escape cancels.
class TFolderBrowserForm : public TForm {
public:
    static constexpr int RowHeight = 16, MaxEntries = 10000;

    TFolderBrowserForm(TComponent* owner, const std::string& initialFolder);

    // Shows the dialog modally; the folder picked, or none when cancelled.
    std::optional<std::string> Execute();

    const std::string& Folder() const { return FFolder; }
    const std::vector<std::string>& Entries() const { return FEntries; }
    // Lists another folder (a path that is no directory is ignored).
    void OpenFolder(const std::string& folder);
    void OpenSelected();
    void Select(int index);


protected:
    void KeyDown(unsigned& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    void Paint() override;

private:
    TRect ListRect() const;
    int FirstVisible() const;

    std::string FFolder;
    std::vector<std::string> FEntries;
    int FSelected = 0;
    TLabel* FPath = nullptr;
};

} // namespace toolkit
