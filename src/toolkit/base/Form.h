#pragma once
#include <memory>
#include <optional>

#include "toolkit/base/Backend.h"
#include "toolkit/base/CustomControl.h"
#include "toolkit/canvas/DibSection.h"

namespace toolkit {

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
// BorderIcons as bits.
inline constexpr unsigned biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8;
// Where a form's look comes from when it is created.
enum class TFormSource { Stored, Code };

// A window. Without a parent it is a top-level window with a native window and a framebuffer;
// given a parent (a slide container) it is a child window like any other windowed control.
class TForm : public TCustomControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The second step of creation: reads the stored description of the form's class (Stored) and
    // then runs OnCreate; an error of OnCreate goes to the application's error box.
    void Create(TFormSource source = TFormSource::Stored);

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style) { FBorderStyle = style; }
    unsigned BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(unsigned icons) { FBorderIcons = icons; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool scaled) { FScaled = scaled; }
    bool IsTopLevel() const { return Parent() == nullptr; }
    // The form's own key handlers see the keys of its focused control first, and a key they set
    // to 0 goes no further.
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool preview) { FKeyPreview = preview; }

    void Show();
    void Hide();
    // Asks OnCloseQuery; when allowed runs OnClose and hides the form (the main form ends the
    // application's loop).
    void Close();
    bool CloseQuery();
    // Shows the form and runs a nested loop until SetModalResult gives a result; returns it.
    int ShowModal();
    void SetModalResult(int result) { FModalResult = result; }

    // The window's shape (top-level) or clip shape (child); none gives back the full rectangle.
    void SetShape(std::optional<TRegion> shape) override;
    // Lets the user drag the window with the held button (the title-bar drag of a borderless window).
    void BeginUserMove();

    // ---- the top-level window and its pixels
    TNativeWindow* NativeWindow() const { return FWindow.get(); }
    void CreateNativeWindow();
    const TDibSection* Framebuffer() const { return FFrame.get(); }
    // Paints what is invalid in the whole tree and presents it; true when something was painted.
    bool PaintPending();
    // The native window lost its pixels: present the whole framebuffer again.
    void PresentAll();
    void NeedsPaint() { FNeedsPaint = true; }
    // The native window was moved by the user to this client origin.
    void WindowMoved(TPoint screenOrigin);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;

    void SetParent(TWinControl* parent) override;
    std::vector<TComponent*> GetChildren(const TComponent& root) const override;
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void Paint() override;
    void VisibleChanged() override;
    void TextChanged() override;

private:
    void PlaceOnScreen();

    TBorderStyle FBorderStyle = TBorderStyle::bsSizeable;
    unsigned FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition FPosition = TPosition::poDesigned;
    bool FScaled = true;
    bool FKeyPreview = false;
    bool FPlaced = false;
    bool FNeedsPaint = false;
    bool FModal = false;
    bool FPainting = false;
    int FModalResult = 0;
    std::unique_ptr<TNativeWindow> FWindow;
    std::unique_ptr<TDibSection> FFrame;
};

} // namespace toolkit
