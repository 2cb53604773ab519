/*
 * A back end driven entirely by a test script. Script calls queue closures that PumpEvents later
 * delivers to the event sink. WaitEvents and RunFor move a virtual clock that TTimerQueue reads
 * through NowMs. Windows are kept in memory and looked up by their form through a map.
 */
#include "toolkit/backends/headless/HeadlessBackend.h"

#include "toolkit/base/Application.h"
#include "toolkit/base/Form.h"
#include "toolkit/base/TimerQueue.h"
#include "toolkit/classes/Exception.h"

namespace toolkit {

void THeadlessWindow::Present(const TDibSection&, const TRegion& dirty) {
    // The counts and the last dirty region are kept so that tests can check what was drawn.
    ++PresentCount;
    LastPresented = dirty;
}

void THeadlessWindow::BeginUserMove(const std::function<void()>&) {
    // Without a pointer there is nothing to follow; the request is counted for tests.
    ++UserMoves;
}

std::unique_ptr<TNativeWindow> THeadlessBackend::CreateWindow(TForm& form) {
    auto window = std::make_unique<THeadlessWindow>();
    // The map keeps a raw pointer while the form owns the window, so WindowOf checks the entry
    // before returning it.
    FWindows[&form] = window.get();
    return window;
}

THeadlessWindow* THeadlessBackend::WindowOf(const TForm& form) const {
    auto it = FWindows.find(&form);
    // An entry whose window is no longer the form's current native window is stale and gives null.
    if (it == FWindows.end() || form.NativeWindow() != it->second) return nullptr;
    return it->second;
}

void THeadlessBackend::PumpEvents(TEventSink& sink) {
    // Events posted by handlers wait for the next pump, as a real queue would.
    auto events = std::move(FEvents);
    FEvents.clear();
    for (auto& event : events) event(sink);
}

void THeadlessBackend::WaitEvents(std::optional<std::chrono::milliseconds> timeout) {
    // While events are pending there is no wait, and the clock does not move.
    if (!FEvents.empty()) return;
    if (!timeout) throw Exception("Headless run waits for input that no script will bring");
    // For example, with the clock at 1000 and a 250 ms timeout, it moves to 1250.
    FNow += static_cast<std::uint64_t>(timeout->count());
}

void THeadlessBackend::MouseMove(TForm& form, TPoint point, TShiftState shift) {
    // The cursor moves when the script runs, not when the event is delivered, so CursorPos reports
    // the new point before the pump.
    FCursor = form.ClientToScreen(point);
    // The closure holds the form by reference, so the form must outlive the pump that delivers the
    // event.
    Post([&form, point, shift](TEventSink& sink) { sink.MouseMove(form, point, shift); });
}

void THeadlessBackend::MouseDown(TForm& form, TPoint point, TMouseButton button, TShiftState shift) {
    FCursor = form.ClientToScreen(point);
    Post([&form, point, button, shift](TEventSink& sink) { sink.MouseDown(form, button, point, shift); });
}

void THeadlessBackend::MouseUp(TForm& form, TPoint point, TMouseButton button, TShiftState shift) {
    FCursor = form.ClientToScreen(point);
    Post([&form, point, button, shift](TEventSink& sink) { sink.MouseUp(form, button, point, shift); });
}

void THeadlessBackend::Click(TForm& form, TPoint point) {
    // The defaults apply: left button, no shift keys.
    MouseMove(form, point);
    MouseDown(form, point);
    MouseUp(form, point);
}

void THeadlessBackend::MouseExit(TForm& form) {
    Post([&form](TEventSink& sink) { sink.MouseExit(form); });
}

void THeadlessBackend::KeyDown(TForm& form, unsigned key, TShiftState shift) {
    Post([&form, key, shift](TEventSink& sink) { sink.KeyDown(form, key, shift); });
}

void THeadlessBackend::KeyUp(TForm& form, unsigned key, TShiftState shift) {
    Post([&form, key, shift](TEventSink& sink) { sink.KeyUp(form, key, shift); });
}

void THeadlessBackend::Type(TForm& form, const std::string& text) {
    // Each char is posted as one KeyChar with no KeyDown or KeyUp, so a UTF-8 character of several
    // bytes arrives as several events.
    for (const char c : text) Post([&form, c](TEventSink& sink) { sink.KeyChar(form, c); });
}

void THeadlessBackend::CloseWindow(TForm& form) {
    Post([&form](TEventSink& sink) { sink.CloseRequest(form); });
}

void THeadlessBackend::Quit() {
    Post([](TEventSink& sink) { sink.QuitRequest(); });
}

void THeadlessBackend::RunFor(TApplication& application, std::uint64_t ms) {
    // Example: with the clock at 0, ms = 100 and timers due at 30 and 70, the clock steps to 30,
    // then to 70, then to 100, with a processing pass at each step.
    const std::uint64_t end = FNow + ms;
    application.ProcessMessages();
    for (;;) {
        const auto due = TTimerQueue::Instance().NextDue();
        // A timer due exactly at the end still fires inside the loop; one due later waits for a
        // later run.
        if (!due || *due > end) break;
        // An overdue timer leaves the clock where it is, so virtual time never runs backwards.
        if (*due > FNow) FNow = *due;
        application.ProcessMessages();
    }
    // The clock always finishes at the end time, even when no timer was due.
    FNow = end;
    application.ProcessMessages();
}

} // namespace toolkit
