#pragma once
#include <string>

#include "toolkit/base/CustomControl.h"
#include "toolkit/classes/ClassInfo.h"
#include "toolkit/classes/StoredData.h"
#include "toolkit/widgets/GlyphBitmap.h"
#include "toolkit/widgets/LineEditor.h"

namespace toolkit {

enum class TAHMLookupRoot { csidlDesktop, csidlMyComputer, csidlPersonal, csidlNetwork };
// LookupFlags as bits.
inline constexpr unsigned lfFileSystemDirsOnly = 1, lfStatusText = 2, lfDisplayPath = 4, lfEditBox = 8;

// A one-line text field for a folder's path with a browse button at its right end. The field edits
// like any text field (TLineEditor): caret, selection by mouse and keys, clipboard. The button opens the
// application's folder picker at the field's folder when that exists; a picked folder replaces the
// text. The button's glyph holds two images side by side, normal then disabled.
class TAHMFolderLookup : public TCustomControl {
public:
    static constexpr int BorderWidth = 2, TextMargin = 2;
    static constexpr int MaxTextLength = 4096;

    explicit TAHMFolderLookup(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Text longer than MaxTextLength is cut there.
    void SetText(const std::string& text);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize) { FAutoSize = autoSize; }
    TAHMLookupRoot LookupRoot() const { return FLookupRoot; }
    void SetLookupRoot(TAHMLookupRoot root) { FLookupRoot = root; }
    unsigned LookupFlags() const { return FLookupFlags; }
    void SetLookupFlags(unsigned flags) { FLookupFlags = flags; }
    bool ButtonVisible() const { return FButtonVisible; }
    void SetButtonVisible(bool visible);
    bool ButtonEnabled() const { return FButtonEnabled; }
    void SetButtonEnabled(bool enabled);
    const std::string& ButtonHint() const { return FButtonHint; }
    void SetButtonHint(const std::string& hint) { FButtonHint = hint; }
    TGlyphBitmap& Glyph() { return FGlyph; }
    TStoredData<TGlyphBitmap>* GlyphObject() { return &FStoredGlyph; }

    // ---- editing state: byte offsets into the text, kept on character boundaries
    int CaretPos() const { return FEditor.Caret(); }
    int SelStart() const { return FEditor.SelStart(); }
    int SelLength() const { return FEditor.SelLength(); }
    std::string SelText() const { return FEditor.SelText(); }
    void SelectAll();
    void CopyToClipboard() const;
    void CutToClipboard();
    void PasteFromClipboard();

    // The area of the text and of the browse button, in client coordinates.
    TRect EditRect() const;
    TRect ButtonRect() const;
    // Opens the folder picker as the browse button does.
    void Browse();

    TNotifyEvent OnChange;

    void DoEnter() override;
    void DoExit() override;

protected:
    void KeyDown(unsigned& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Paint() override;
    void TextChanged() override;

private:
    // Shows what the editor did: a changed text is set (and reported), the caret kept in view.
    void EditorChanged();
    int PositionAt(int x) const;
    int TextX(int position) const;
    void ScrollToCaret();
    void PaintButton(TCanvas& canvas);

    bool FAutoSize = true;
    TAHMLookupRoot FLookupRoot = TAHMLookupRoot::csidlMyComputer;
    unsigned FLookupFlags = lfFileSystemDirsOnly;
    bool FButtonVisible = true;
    bool FButtonEnabled = true;
    std::string FButtonHint;
    TGlyphBitmap FGlyph;
    TStoredData<TGlyphBitmap> FStoredGlyph{FGlyph};
    TLineEditor FEditor{MaxTextLength};
    int FScroll = 0; // pixels of text scrolled out at the left
    bool FSelecting = false;
    bool FButtonPressed = false;
    bool FButtonDown = false;
};

} // namespace toolkit
