#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/base/Backend.h"
#include "toolkit/base/Dialogs.h"
#include "toolkit/base/Form.h"
#include "toolkit/base/Screen.h"
#include "toolkit/classes/Component.h"

namespace toolkit {

class TMouseDispatcher;

// The application object: creates forms, runs the message loop on the one UI thread, turns the
// back end's events into control events, fires timers, paints, and shows errors that leave
// handlers in the standard error box.
class TApplication : public TComponent, private TEventSink {
public:
    // Becomes the process's `Application` until destroyed, and makes the process's `Screen`.
    explicit TApplication(std::unique_ptr<TBackend> backend);
    ~TApplication() override;

    // Creates a form owned by the application, reads its stored description and runs its OnCreate.
    // The first form created is the main form.
    template <class T>
    void CreateForm(T*& reference) {
        auto* form = new T(this);
        reference = form;
        AddForm(*form);
        form->Create(TFormSource::Stored);
    }

    TForm* MainForm() const { return FMainForm; }
    // Shows the main form and handles messages until it has closed or Terminate was called.
    void Run();
    // Handles pending input, due timers and paints, then returns.
    void ProcessMessages();
    // ProcessMessages without the paints, for a long job that pumps more often than the screen
    // needs refreshing; the paints wait for the next ProcessMessages.
    void ProcessInput();
    // One turn of the loop: ProcessMessages, then sleep until the next event or timer.
    void HandleMessage();
    // Sleeps until the next event or timer without handling anything.
    void WaitMessage();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    // True once the main form has closed: the run is over, and modal windows still up end.
    bool MainFormHasClosed() const { return FMainFormClosed; }

    // The standard error box for what leaves an event handler; call it inside a catch block.
    void HandleException();
    void ShowException(const std::string& message);
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
    TDialogs& Dialogs() { return *FDialogs; }
    void SetDialogs(std::unique_ptr<TDialogs> dialogs) { FDialogs = std::move(dialogs); }

    TBackend& Backend() { return *FBackend; }
    // The program's icon, read from its resource ICON/MAINICON; every form's window shows it.
    // Empty when the program carries none or it cannot be read.
    const std::optional<TIconImage>& Icon() const { return FIcon; }
    std::uint64_t NowMs() const { return FBackend->NowMs(); }

    // ---- used by forms and controls
    void AddForm(TForm& form);
    void RemoveForm(TForm& form);
    const std::vector<TForm*>& Forms() const { return FForms; }
    TMouseDispatcher& Mouse() { return *FMouse; }
    // A control is going away: drop every reference to it.
    void ControlDestroying(TControl& control);
    // The main form closed.
    void MainFormClosed() { FMainFormClosed = true; }
    // Forms shown modally, innermost last; input reaches only the innermost.
    void PushModal(TForm& form);
    void PopModal(TForm& form);
    TWinControl* FocusedControl() const { return FFocused; }
    void SetFocusedControl(TWinControl* control);
    // Frees a form at the next turn of the loop (a close with caFree).
    void Release(TForm& form);

private:
    void MouseMove(TForm& form, TPoint point, TShiftState shift) override;
    void MouseDown(TForm& form, TMouseButton button, TPoint point, TShiftState shift) override;
    void MouseUp(TForm& form, TMouseButton button, TPoint point, TShiftState shift) override;
    void MouseExit(TForm& form) override;
    void KeyDown(TForm& form, unsigned key, TShiftState shift) override;
    void KeyUp(TForm& form, unsigned key, TShiftState shift) override;
    void KeyChar(TForm& form, char character) override;
    void CloseRequest(TForm& form) override;
    void QuitRequest() override;
    void Exposed(TForm& form) override;
    void Moved(TForm& form, TPoint screenOrigin) override;

    bool AcceptsInput(const TForm& form) const;
    // Where the keys for a form go: its focused control, else the form itself.
    TWinControl* KeyTarget(TForm& form) const;
    // Every event handler runs under this guard: what it raises goes to the error box and the loop
    // goes on.
    template <class F>
    void Guarded(F&& handler) {
        try {
            handler();
        } catch (...) {
            HandleException();
        }
    }
    void PaintForms();
    bool Finished() const;

    std::unique_ptr<TBackend> FBackend;
    // Made after the single-application check, so that a refused second application leaves the
    // first one's screen alone; it goes before the back end it shows the cursor on.
    std::unique_ptr<TScreen> FScreen;
    std::unique_ptr<TDialogs> FDialogs;
    std::unique_ptr<TMouseDispatcher> FMouse;
    std::optional<TIconImage> FIcon;
    std::vector<TForm*> FForms;
    std::vector<TForm*> FModalStack;
    std::vector<TForm*> FReleased;
    TForm* FMainForm = nullptr;
    TWinControl* FFocused = nullptr;
    bool FTerminated = false;
    bool FMainFormClosed = false;
};

// The process's application object while one exists.
extern TApplication* Application;

} // namespace toolkit
