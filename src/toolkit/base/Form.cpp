/*
 * Runs a form's life as a window: Create reads the stored description and runs OnCreate, showing a
 * top-level form makes and places its native window, and Close or ShowModal end its use.
 * PaintPending repaints the invalid parts of the control tree into a framebuffer of the form's
 * size and presents what changed. SetBounds, SetShape and TextChanged pass bounds, shape and
 * caption on to the native window whenever one exists. Giving the form a parent drops its native
 * window and framebuffer; becoming top-level again while visible makes a new window.
 */
#include "toolkit/base/Form.h"

#include "toolkit/base/Application.h"
#include "toolkit/base/FormDescriptions.h"
#include "toolkit/base/WindowPainter.h"
#include "toolkit/classes/DescriptionReader.h"
#include "toolkit/classes/PropertyTable.h"

namespace toolkit {

// Starts hidden, so the first SetVisible(true) goes through VisibleChanged and creates the native
// window.
TForm::TForm(TComponent* owner) : TCustomControl(owner) {
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    SetColor(clBtnFace);
    SetParentFont(false);
}

TForm::~TForm() {
    // Leaves the application's list first, so the application never reaches a form that is half
    // destroyed.
    if (Application) Application->RemoveForm(*this);
    // Children go before the window they are shown in.
    DestroyComponents();
}

const TClassInfo& TForm::StaticClassInfo() {
    // Built once on first use; the defaults given match the field initialisers and the
    // constructor, e.g. Visible false and BorderStyle bsSizeable.
    static const TClassInfo info = [] {
        TClassInfo i("TForm", &TCustomControl::StaticClassInfo());
        TPropertyTable<TForm>(i)
            .Enum<TBorderStyle>("BorderStyle",
                                {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"},
                                &TForm::BorderStyle, &TForm::SetBorderStyle, TBorderStyle::bsSizeable)
            .Set("BorderIcons", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}, &TForm::BorderIcons,
                 &TForm::SetBorderIcons, biSystemMenu | biMinimize | biMaximize)
            .String("Caption", &TForm::Caption, &TForm::SetCaption, std::string())
            .Enum<TPosition>("Position",
                             {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter"},
                             &TForm::Position, &TForm::SetPosition, TPosition::poDesigned)
            .Boolean("Scaled", &TForm::Scaled, &TForm::SetScaled, true)
            .Boolean("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview, false)
            // A form has no parent to take colour and font from.
            .Boolean("ParentColor", &TForm::ParentColor, &TForm::SetParentColor, false)
            .Boolean("ParentFont", &TForm::ParentFont, &TForm::SetParentFont, false)
            .Boolean("Visible", &TForm::Visible, &TForm::SetVisible, false)
            .Event("OnCreate", &TForm::OnCreate)
            .Event("OnShow", &TForm::OnShow)
            .Event("OnHide", &TForm::OnHide)
            .Event("OnDestroy", &TForm::OnDestroy)
            .Event("OnPaint", &TForm::OnPaint)
            .Event("OnCloseQuery", &TForm::OnCloseQuery)
            .Event("OnClose", &TForm::OnClose);
        return i;
    }();
    return info;
}

void TForm::Create(TFormSource source) {
    // Code skips the description, leaving the form as the constructor and the calling code set it
    // up.
    if (source == TFormSource::Stored) {
        auto description = FindFormDescription(ClassName());
        if (!description) throw EDescriptionError("Window description " + ClassName() + " not found");
        ReadDescription(*this, *description);
    }
    try {
        // OnCreate runs after the description is read, so it sees the stored properties and
        // children.
        OnCreate(this);
    } catch (...) {
        // Without an application there is no error box, so the exception goes on to the caller.
        if (!Application) throw;
        Application->HandleException();
    }
}

std::vector<TComponent*> TForm::GetChildren(const TComponent& root) const {
    // Components that are not controls (timers) come first, then the controls in their order.
    std::vector<TComponent*> children;
    // Non-control components are listed only when the form itself is the root asked for.
    if (&root == this)
        for (TComponent* component : Components())
            if (!dynamic_cast<TControl*>(component)) children.push_back(component);
    for (TComponent* control : TCustomControl::GetChildren(root)) children.push_back(control);
    return children;
}

void TForm::Show() { SetVisible(true); }

void TForm::Hide() { SetVisible(false); }

void TForm::VisibleChanged() {
    if (Visible()) {
        OnShow(this);
        // A child form only changes its visibility; just a top-level form gets a native window.
        if (IsTopLevel()) {
            CreateNativeWindow();
            PlaceOnScreen();
            FWindow->SetVisible(true);
        }
    } else {
        // The native window is hidden before OnHide runs, so the handler sees the form already off
        // screen.
        if (FWindow) FWindow->SetVisible(false);
        OnHide(this);
    }
    TCustomControl::VisibleChanged();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (FModal) {
        // A modal form is not hidden here: a nonzero result ends the loop in ShowModal, which
        // hides it. A result already set is kept; otherwise it becomes 2.
        if (CloseQuery()) FModalResult = FModalResult ? FModalResult : 2; // mrCancel
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = TCloseAction::caHide;
    OnClose(this, action);
    // caNone from OnClose keeps the form as it is.
    if (action == TCloseAction::caNone) return;
    Hide();
    // Closing the main form goes to the application instead of being released, even with caFree.
    if (Application && Application->MainForm() == this)
        Application->MainFormClosed();
    else if (action == TCloseAction::caFree && Application)
        Application->Release(*this);
}

int TForm::ShowModal() {
    if (!Application) throw Exception("No application to run a modal window");
    FModal = true;
    // The result is reset, so a result left from an earlier ShowModal does not end this one at
    // once.
    FModalResult = 0;
    Application->PushModal(*this);
    Show();
    try {
        // The answer is looked at before sleeping, so that the box goes as soon as it is given. A
        // box still up when the run ends (the main form closed under it) goes with the run.
        for (;;) {
            Application->ProcessMessages();
            // Checked after ProcessMessages and before WaitMessage, so an answer given while
            // messages were handled ends the loop without waiting for another message.
            if (FModalResult != 0 || Application->Terminated() || Application->MainFormHasClosed()) break;
            Application->WaitMessage();
        }
    } catch (...) {
        // The same cleanup as the normal exit, so an exception from a handler never leaves the
        // form counted as modal or still shown.
        Application->PopModal(*this);
        FModal = false;
        Hide();
        throw;
    }
    Application->PopModal(*this);
    FModal = false;
    Hide();
    return FModalResult;
}

void TForm::SetShape(std::optional<TRegion> shape) {
    TCustomControl::SetShape(std::move(shape));
    if (FWindow) FWindow->SetShape(Shape());
}

void TForm::BeginUserMove() {
    if (!FWindow) return;
    // The callback given to the native window's drag processes the application's messages whenever
    // it is called.
    FWindow->BeginUserMove([] {
        if (Application) Application->ProcessMessages();
    });
}

void TForm::CreateNativeWindow() {
    // A second call, a child form or no application leaves things as they are.
    if (FWindow || !IsTopLevel() || !Application) return;
    FWindow = Application->Backend().CreateWindow(*this);
    FWindow->SetCaption(Caption());
    if (Application->Icon()) FWindow->SetIcon(*Application->Icon());
    FWindow->SetShape(Shape());
    FWindow->SetBounds(BoundsRect());
    // Invalidated at once, so the first PaintPending draws the whole form into the new window.
    Invalidate();
}

void TForm::PlaceOnScreen() {
    // Placed only once per form: hiding and showing again keeps where the user moved it.
    if (FPlaced || !Application) return;
    FPlaced = true;
    if (FPosition == TPosition::poScreenCenter) {
        const TPoint screen = Application->Backend().ScreenSize();
        // A 320x240 form on a 1920x1080 screen gets left (1920-320)/2 = 800 and top (1080-240)/2 =
        // 420.
        SetBounds((screen.X - Width()) / 2, (screen.Y - Height()) / 2, Width(), Height());
    }
}

void TForm::SetBounds(int left, int top, int width, int height) {
    TCustomControl::SetBounds(left, top, width, height);
    // The native window follows every change of bounds made through the form.
    if (FWindow) FWindow->SetBounds(BoundsRect());
}

void TForm::WindowMoved(TPoint screenOrigin) {
    // The window is already there: only the stored position follows.
    TCustomControl::SetBounds(screenOrigin.X, screenOrigin.Y, Width(), Height());
}

void TForm::SetParent(TWinControl* parent) {
    if (parent) {
        // A child form draws into its parent, so its own window and pixels are dropped.
        FWindow.reset();
        FFrame.reset();
    }
    TCustomControl::SetParent(parent);
    if (!parent && Visible()) {
        CreateNativeWindow();
        // CreateNativeWindow sets the native window up from the current caption, shape and bounds,
        // then it is made visible at once.
        FWindow->SetVisible(true);
    }
}

bool TForm::PaintPending() {
    // Nothing is painted without a pending request, a window, visibility or a nonzero size, and
    // never during a paint already running.
    if (!FNeedsPaint || !FWindow || !Visible() || FPainting || Width() <= 0 || Height() <= 0) return false;
    FNeedsPaint = false;
    // A framebuffer of a new size gets the whole tree invalidated, so every control repaints into
    // it.
    if (!FFrame || FFrame->Width() != Width() || FFrame->Height() != Height()) {
        FFrame = TDibSection::Create(Width(), Height());
        if (!FFrame) throw Exception("Window too large for its framebuffer");
        InvalidateTree(*this);
    }
    // The flag makes a PaintPending reached from inside a paint handler return false at once
    // instead of painting into the same framebuffer.
    FPainting = true;
    TRegion painted;
    // PaintInvalid reports a failing control here instead of throwing, so what did paint is
    // presented before the error is rethrown.
    std::exception_ptr failure;
    try {
        TCanvas canvas(FFrame->Pixels());
        painted = PaintInvalid(*this, canvas, failure);
    } catch (...) {
        FPainting = false;
        throw;
    }
    FPainting = false;
    // What did paint reaches the screen also when a window raised.
    if (!painted.IsEmpty()) FWindow->Present(*FFrame, painted);
    if (failure) std::rethrow_exception(failure);
    return !painted.IsEmpty();
}

void TForm::PresentAll() {
    // Presents the whole client area, as the native window kept none of the pixels.
    if (FWindow && FFrame) FWindow->Present(*FFrame, TRegion(ClientRect()));
}

void TForm::Paint() {
    // The background is filled with the form's colour before OnPaint draws over it.
    Canvas().FillWithColor(ClientRect(), Color());
    OnPaint(this);
}

void TForm::TextChanged() {
    TCustomControl::TextChanged();
    // The new caption reaches the title of the native window when there is one.
    if (FWindow) FWindow->SetCaption(Caption());
}

} // namespace toolkit
