/*
 * A modal folder dialog built entirely in code. It has a path label, a list of the current
 * folder's subfolders, and OK and Cancel buttons. OpenFolder replaces FFolder and FEntries and
 * resets the selection to the first row. Keys, clicks and double clicks move FSelected through
 * Select or open entries through OpenSelected. Paint draws the list scrolled by FirstVisible so
 * the selection stays in view. The buttons end the modal loop with result 1 or 2, and Execute
 * turns 1 into the folder being shown.
 */
#include "toolkit/widgets/FolderBrowserForm.h"

#include <algorithm>
#include <filesystem>

#include "toolkit/base/Application.h"
#include "platform/Files.h"
#include "toolkit/widgets/Bevel.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/SpeedButton.h"

namespace toolkit {
namespace {

// Layout sizes in pixels.
constexpr int Margin = 8, ListTop = 28, ButtonWidth = 75, ButtonHeight = 23;

// For "/" parent_path is "/" itself, and for a bare name it is empty; in both cases the folder
// comes back unchanged. Callers compare the result with the input to tell that there is no level
// above.
std::string ParentOf(const std::string& folder) {
    const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
    return parent.empty() ? folder : parent.string();
}

} // namespace

TFolderBrowserForm::TFolderBrowserForm(TComponent* owner, const std::string& initialFolder) : TForm(owner) {
    Create(TFormSource::Code);
    SetBorderStyle(TBorderStyle::bsDialog);
    SetBorderIcons(biSystemMenu);
    SetPosition(TPosition::poScreenCenter);
    SetCaption("Browse for Folder");
    SetColor(clBtnFace);
    SetBounds(0, 0, 360, 320);

    FPath = new TLabel(this);
    FPath->SetName("PathLabel");
    FPath->SetBounds(Margin, Margin, 0, 0);
    FPath->SetParent(this);

    // The button row is placed from the form height set just above, so SetBounds must come first.
    const int buttonTop = Height() - Margin - ButtonHeight;
    auto addButton = [this, buttonTop](const char* name, const char* caption, int left, int answer) {
        auto* button = new TSpeedButton(this);
        button->SetName(name);
        button->SetBounds(left, buttonTop, ButtonWidth, ButtonHeight);
        button->SetCaption(caption);
        // Each button ends the modal loop with its own answer: 1 for OK, 2 for Cancel, as Execute
        // expects.
        button->OnClick = TNotifyEvent([this, answer](TObject*) { SetModalResult(answer); });
        button->SetParent(this);
    };
    // Both buttons are aligned to the right edge with Margin gaps. At a width of 360, OK starts at
    // 194 and Cancel at 277.
    addButton("OKButton", "OK", Width() - 2 * (ButtonWidth + Margin), 1);
    addButton("CancelButton", "Cancel", Width() - ButtonWidth - Margin, 2);

    // The start folder is the given one if it is a directory, otherwise HOME if that is a
    // directory, otherwise the root.
    const char* home = std::getenv("HOME");
    OpenFolder(!initialFolder.empty() && platform::DirectoryExists(initialFolder) ? initialFolder
               : home && platform::DirectoryExists(home)                          ? std::string(home)
                                                                                  : std::string("/"));
}

std::optional<std::string> TFolderBrowserForm::Execute() {
    // Any other modal result, such as Cancel, Escape or closing the window, gives none.
    if (ShowModal() == 1) return FFolder;
    return std::nullopt;
}

void TFolderBrowserForm::OpenFolder(const std::string& folder) {
    std::error_code error;
    // When the path cannot be resolved or is not a directory, the previous listing stays as it
    // was.
    const std::filesystem::path path = std::filesystem::weakly_canonical(folder, error);
    if (error || !platform::DirectoryExists(path.string())) return;
    std::vector<std::string> names;
    // Folders that may not be read are skipped, and an error ends the loop while keeping the names
    // found so far.
    std::filesystem::directory_iterator it(path, std::filesystem::directory_options::skip_permission_denied,
                                           error);
    // At most MaxEntries subfolders are read; the ".." added below does not count toward that
    // limit.
    for (; !error && it != std::filesystem::directory_iterator() && names.size() < MaxEntries;
         it.increment(error)) {
        std::error_code kindError;
        // Entries whose kind cannot be read are left out; is_directory follows symbolic links, so
        // links to folders are listed.
        if (it->is_directory(kindError) && !kindError) names.push_back(it->path().filename().string());
    }
    // Names are sorted before ".." is put in front, so ".." always stays first.
    std::sort(names.begin(), names.end());
    FFolder = path.string();
    FEntries.clear();
    if (ParentOf(FFolder) != FFolder) FEntries.push_back("..");
    FEntries.insert(FEntries.end(), names.begin(), names.end());
    FSelected = 0;
    FPath->SetCaption(FFolder);
    Invalidate();
}

void TFolderBrowserForm::OpenSelected() {
    // A selection outside the list does nothing.
    if (FSelected < 0 || FSelected >= static_cast<int>(FEntries.size())) return;
    const std::string& entry = FEntries[static_cast<std::size_t>(FSelected)];
    OpenFolder(entry == ".." ? ParentOf(FFolder) : (std::filesystem::path(FFolder) / entry).string());
}

void TFolderBrowserForm::Select(int index) {
    if (FEntries.empty()) return;
    // An empty list leaves FSelected as it was; otherwise the index is clamped to the first or
    // last row.
    FSelected = std::clamp(index, 0, static_cast<int>(FEntries.size()) - 1);
    InvalidateRect(ListRect());
}

TRect TFolderBrowserForm::ListRect() const {
    // The list runs from ListTop down to just above the button row: at 360 × 320 it is {8, 28,
    // 352, 281}.
    return {Margin, ListTop, Width() - Margin, Height() - 2 * Margin - ButtonHeight};
}

int TFolderBrowserForm::FirstVisible() const {
    // The rows that fit are the list height minus the two-pixel sunken border on each side,
    // divided by RowHeight. At a height of 253 that is 15 rows, so a selection of 20 puts the
    // first row at 6, with the selection on the last row. The first row is never past the
    // selection.
    const int rows = std::max(1, (ListRect().Height() - 4) / RowHeight);
    return std::max(0, FSelected - rows + 1);
}

void TFolderBrowserForm::KeyDown(unsigned& key, TShiftState shift) {
    // A page is the same number of rows that FirstVisible fits.
    const int page = std::max(1, (ListRect().Height() - 4) / RowHeight);
    switch (key) {
    case VK_UP:
        Select(FSelected - 1);
        break;
    case VK_DOWN:
        Select(FSelected + 1);
        break;
    case VK_PRIOR:
        Select(FSelected - page);
        break;
    case VK_NEXT:
        Select(FSelected + page);
        break;
    case VK_HOME:
        Select(0);
        break;
    case VK_END:
        Select(static_cast<int>(FEntries.size()) - 1);
        break;
    case VK_RETURN:
        OpenSelected();
        break;
    case VK_BACK:
        OpenFolder(ParentOf(FFolder));
        break;
    case VK_ESCAPE:
        SetModalResult(2);
        break;
    default:
        break;
    }
    // Every key, handled or not, is still passed to the base form.
    TForm::KeyDown(key, shift);
}

void TFolderBrowserForm::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TForm::MouseDown(button, shift, x, y);
    const TRect list = ListRect();
    if (button != TMouseButton::mbLeft || !list.Contains({x, y})) return;
    // The row is counted from inside the two-pixel border: y = 60 gives (60 − 28 − 2) / 16 = 1,
    // that is the second visible row.
    const int row = (y - list.Top - 2) / RowHeight;
    if (row >= 0 && FirstVisible() + row < static_cast<int>(FEntries.size())) Select(FirstVisible() + row);
}

void TFolderBrowserForm::DblClick() {
    TForm::DblClick();
    OpenSelected();
}

void TFolderBrowserForm::Paint() {
    TForm::Paint();
    TCanvas& canvas = Canvas();
    // The sunken border takes two pixels; the list is filled and drawn inside what it returns.
    const TRect inner = DrawSunkenBorder(canvas, ListRect());
    canvas.Brush().Color = clWindow;
    canvas.FillRect(inner);
    TCanvasStateSaver saver(canvas);
    // Clipping keeps a partly visible last row from drawing over the border.
    canvas.IntersectClipRect(inner);
    TFont font = Font();
    int y = inner.Top;
    for (int i = FirstVisible(); i < static_cast<int>(FEntries.size()) && y < inner.Bottom;
         ++i, y += RowHeight) {
        const TRect row{inner.Left, y, inner.Right, y + RowHeight};
        // The text colour is reset on every row, because a highlighted row before it changed the
        // font.
        font.Color = clWindowText;
        if (i == FSelected) {
            canvas.Brush().Color = clHighlight;
            canvas.FillRect(row);
            font.Color = clHighlightText;
        }
        canvas.SetFont(font);
        canvas.DrawText(FEntries[static_cast<std::size_t>(i)],
                        TRect{row.Left + 4, row.Top, row.Right, row.Bottom},
                        DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

} // namespace toolkit
