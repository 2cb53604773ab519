/*
 * Runs the toolkit's single application object: the constructor claims the global Application
 * slot, ties the timer queue to the back end's clock and traps SIGINT and SIGTERM, and the
 * destructor undoes each of these. In each turn, ProcessInput turns a pending quit signal into a
 * close, pumps back-end events into the private sink methods, fires due timers and frees released
 * forms. PaintForms then paints, and WaitMessage sleeps until the next event or timer. Input
 * reaches only a visible form that is the innermost modal one, and each handler's exception goes
 * to the error box.
 */
#include "toolkit/base/Application.h"

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "platform/Resources.h"
#include "toolkit/base/Form.h"
#include "toolkit/base/MouseDispatcher.h"
#include "toolkit/base/TimerQueue.h"
#include "toolkit/base/ToolkitClasses.h"

namespace toolkit {

TApplication* Application = nullptr;

namespace {

// Set by the signal handler and polled at the start of ProcessInput; sig_atomic_t keeps the write
// from inside the handler well defined.
volatile std::sig_atomic_t QuitSignalled = 0;

extern "C" void OnQuitSignal(int) { QuitSignalled = 1; }

// A dialog stand-in until the widgets install drawn boxes: the error goes to the standard error
// stream so that it is not lost, and questions take their safe answer.
class TStreamDialogs : public TDialogs {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        // The low four bits select the button set: a yes/no question gets IDNO, and anything else
        // gets IDOK.
        return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
    }
    std::optional<std::string> BrowseForFolder(const std::string&) override { return std::nullopt; }
};

// Looks up the program's ICON/MAINICON resource and decodes it; a missing resource gives an empty
// optional.
std::optional<TIconImage> ProgramIcon() {
    const auto bytes = platform::FindResource("ICON", "MAINICON");
    if (!bytes) return std::nullopt;
    return DecodeIcon({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
}

} // namespace

TApplication::TApplication(std::unique_ptr<TBackend> backend)
    : TComponent(nullptr), FBackend(std::move(backend)), FDialogs(std::make_unique<TStreamDialogs>()),
      FMouse(std::make_unique<TMouseDispatcher>()), FIcon(ProgramIcon()) {
    // The check runs before Application or the global clock is touched, so a refused second
    // instance leaves the first one working.
    if (Application) throw Exception("Only one application may exist at a time");
    Application = this;
    FScreen = std::make_unique<TScreen>(*FBackend);
    RegisterToolkitClasses();
    TBackend* clock = FBackend.get();
    // The lambda holds a raw back-end pointer, so the destructor must clear the clock before
    // FBackend is destroyed.
    TTimerQueue::Instance().SetClock([clock] { return clock->NowMs(); });
    // Cleared here so that a signal caught while an earlier application was alive does not quit
    // this one at once.
    QuitSignalled = 0;
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

TApplication::~TApplication() {
    DestroyComponents();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // The clock is cleared before the members go, because the lambda points into FBackend.
    TTimerQueue::Instance().SetClock({});
    Application = nullptr;
}


void TApplication::AddForm(TForm& form) {
    FForms.push_back(&form);
    // The first form added becomes the main form, and a later one never replaces it.
    if (!FMainForm) FMainForm = &form;
}

void TApplication::RemoveForm(TForm& form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), &form), FForms.end());
    FModalStack.erase(std::remove(FModalStack.begin(), FModalStack.end(), &form), FModalStack.end());
    FReleased.erase(std::remove(FReleased.begin(), FReleased.end(), &form), FReleased.end());
    // Losing the main form ends the run: Finished becomes true through FMainFormClosed.
    if (FMainForm == &form) {
        FMainForm = nullptr;
        FMainFormClosed = true;
    }
}

void TApplication::ControlDestroying(TControl& control) {
    FMouse->Forget(control);
    if (FFocused == &control) FFocused = nullptr;
}

void TApplication::PushModal(TForm& form) { FModalStack.push_back(&form); }

void TApplication::PopModal(TForm& form) {
    FModalStack.erase(std::remove(FModalStack.begin(), FModalStack.end(), &form), FModalStack.end());
}

void TApplication::Release(TForm& form) {
    // A duplicate release is ignored, so ProcessInput deletes each form only once.
    if (std::find(FReleased.begin(), FReleased.end(), &form) == FReleased.end()) FReleased.push_back(&form);
}

void TApplication::SetFocusedControl(TWinControl* control) {
    if (control == FFocused) return;
    TWinControl* old = FFocused;
    // FFocused is updated before the handlers run, so DoExit and DoEnter already see the new
    // focus.
    FFocused = control;
    try {
        if (old) old->DoExit();
        // DoExit may have moved the focus elsewhere; in that case the stale target does not get
        // DoEnter.
        if (FFocused == control && control) control->DoEnter();
    } catch (...) {
        HandleException();
    }
}

// There is nothing to run without a main form, so an application with no forms finishes at once.
bool TApplication::Finished() const { return FTerminated || FMainFormClosed || !FMainForm; }

void TApplication::Run() {
    if (FMainForm && !Finished()) FMainForm->Show();
    while (!Finished()) HandleMessage();
}

void TApplication::ProcessMessages() {
    ProcessInput();
    PaintForms();
}

void TApplication::ProcessInput() {
    if (QuitSignalled) {
        QuitSignalled = 0;
        QuitRequest();
    }
    FBackend->PumpEvents(*this);
    TTimerQueue::Instance().FireDue([this] { HandleException(); });
    // Forms are freed only here, after events and timers, so a form released from its own handler
    // is not deleted while that handler runs. Each form is popped before its delete, so the list
    // never holds a freed pointer.
    while (!FReleased.empty()) {
        TForm* form = FReleased.back();
        FReleased.pop_back();
        delete form;
    }
}

void TApplication::HandleMessage() {
    ProcessMessages();
    // Checked again so the loop does not sleep once the last event closed the main form or
    // terminated the run.
    if (Finished()) return;
    WaitMessage();
}

void TApplication::WaitMessage() {
    std::optional<std::chrono::milliseconds> timeout;
    if (auto due = TTimerQueue::Instance().NextDue()) {
        const std::uint64_t now = NowMs();
        // For example, a timer due at 1500 with now at 1200 waits 300 ms, and a timer already
        // overdue waits 0 ms. With no timer, the timeout stays empty and the wait lasts until the
        // next event.
        timeout = std::chrono::milliseconds(*due > now ? *due - now : 0);
    }
    FBackend->WaitEvents(timeout);
}

void TApplication::PaintForms() {
    // A paint handler may close or create forms: walk a copy and skip the ones gone meanwhile.
    const std::vector<TForm*> forms = FForms;
    for (TForm* form : forms) {
        if (std::find(FForms.begin(), FForms.end(), form) == FForms.end()) continue;
        try {
            form->PaintPending();
        } catch (...) {
            HandleException();
        }
    }
}

void TApplication::HandleException() {
    try {
        // Rethrows the exception being handled, so this only works inside a catch block; outside
        // one the bare throw calls std::terminate.
        throw;
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown error");
    }
}

void TApplication::ShowException(const std::string& message) { MessageBox(message, "Error", MB_OK | MB_ICONERROR); }

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return FDialogs->MessageBox(text, caption, flags);
}

bool TApplication::AcceptsInput(const TForm& form) const {
    if (!form.Visible()) return false;
    // The form must be visible, and while modal forms are up, only the innermost one gets input.
    return FModalStack.empty() || FModalStack.back() == &form;
}

void TApplication::MouseMove(TForm& form, TPoint point, TShiftState shift) {
    // While a control holds the mouse capture, moves still go through even to a form that refuses
    // input, so a drag can finish.
    if (!AcceptsInput(form) && !FMouse->Capture()) return;
    Guarded([&] { FMouse->MouseMove(form, point, shift); });
}

void TApplication::MouseDown(TForm& form, TMouseButton button, TPoint point, TShiftState shift) {
    if (!AcceptsInput(form)) return;
    Guarded([&] { FMouse->MouseDown(form, button, point, shift, NowMs()); });
}

void TApplication::MouseUp(TForm& form, TMouseButton button, TPoint point, TShiftState shift) {
    if (!AcceptsInput(form) && !FMouse->Capture()) return;
    Guarded([&] { FMouse->MouseUp(form, button, point, shift); });
}

// Exit is not filtered, so the dispatcher can clear hover state even on a blocked form.
void TApplication::MouseExit(TForm& form) { Guarded([&] { FMouse->MouseExit(form); }); }

void TApplication::KeyDown(TForm& form, unsigned key, TShiftState shift) {
    if (!AcceptsInput(form)) return;
    // Alt+F4 closes the form directly, and the key is not passed to any control.
    if (key == VK_F4 && (shift & ssAlt)) {
        Guarded([&] { form.Close(); });
        return;
    }
    Guarded([&] {
        // The form previews a key only when the focus is on one of its children; otherwise the
        // form is the target and would see the key twice. Returning 0 from its handler consumes
        // the key.
        if (KeyTarget(form) != &form && form.KeyPreview()) {
            key = form.HandleKeyDown(key, shift);
            // The form's handler may have moved the focus, even back to the form, which had the key.
            if (key == 0 || KeyTarget(form) == &form) return;
        }
        KeyTarget(form)->HandleKeyDown(key, shift);
    });
}

void TApplication::KeyUp(TForm& form, unsigned key, TShiftState shift) {
    if (!AcceptsInput(form)) return;
    // Key-ups get no preview: they go straight to the current target.
    TWinControl* target = KeyTarget(form);
    Guarded([&] { target->HandleKeyUp(key, shift); });
}

void TApplication::KeyChar(TForm& form, char character) {
    if (!AcceptsInput(form)) return;
    Guarded([&] {
        if (KeyTarget(form) != &form && form.KeyPreview()) {
            character = form.HandleKeyPress(character);
            if (character == 0 || KeyTarget(form) == &form) return;
        }
        KeyTarget(form)->HandleKeyPress(character);
    });
}

TWinControl* TApplication::KeyTarget(TForm& form) const {
    // The focused control is used only if it belongs to this form; a focus in another form falls
    // back to the form itself.
    return FFocused && FFocused->TopForm() == &form ? FFocused : &form;
}

void TApplication::CloseRequest(TForm& form) {
    // A close request for a form under a modal form is ignored.
    if (!FModalStack.empty() && FModalStack.back() != &form) return;
    Guarded([&] { form.Close(); });
}

void TApplication::QuitRequest() {
    // Without a main form there is nothing to close, so the run simply ends.
    if (!FMainForm) {
        Terminate();
        return;
    }
    Guarded([&] { FMainForm->Close(); });
}

void TApplication::Exposed(TForm& form) { form.PresentAll(); }

void TApplication::Moved(TForm& form, TPoint screenOrigin) { form.WindowMoved(screenOrigin); }

} // namespace toolkit
