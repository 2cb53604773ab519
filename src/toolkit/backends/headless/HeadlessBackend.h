#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolkit/base/Backend.h"

namespace toolkit {

class TApplication;

// What a headless window shows and was asked to do.
struct THeadlessWindow : TNativeWindow {
    std::string Caption;
    std::optional<TIconImage> Icon;
    TRect Bounds;
    bool Visible = false;
    std::optional<TRegion> WindowShape;
    int PresentCount = 0;
    TRegion LastPresented;
    int UserMoves = 0;

    void SetCaption(const std::string& caption) override { Caption = caption; }
    void SetIcon(const TIconImage& icon) override { Icon = icon; }
    void SetBounds(const TRect& screenRect) override { Bounds = screenRect; }
    void SetVisible(bool visible) override { Visible = visible; }
    void SetShape(const std::optional<TRegion>& shape) override { WindowShape = shape; }
    void Present(const TDibSection& frame, const TRegion& dirty) override;
    void BeginUserMove(const std::function<void()>& whileMoving) override;
};

// Windows in memory, input from a script and a virtual clock that only moves when told: runs are
// deterministic and need no display. Scripted input waits in a queue until the application pumps.
class THeadlessBackend : public TBackend {
public:
    explicit THeadlessBackend(TPoint screenSize = {1024, 768}) : FScreen(screenSize) {}

    std::string Name() const override { return "headless"; }
    std::unique_ptr<TNativeWindow> CreateWindow(TForm& form) override;
    void PumpEvents(TEventSink& sink) override;
    // Nothing is pending: the clock jumps by the timeout. Waiting without a timeout for input that
    // no script will bring raises an error instead of hanging.
    void WaitEvents(std::optional<std::chrono::milliseconds> timeout) override;
    std::uint64_t NowMs() const override { return FNow; }
    TPoint ScreenSize() const override { return FScreen; }
    TPoint CursorPos() const override { return FCursor; }
    void SetCursor(TCursor cursor) override {
        FShownCursor = cursor;
        FCursorHistory.push_back(cursor);
    }

    // The cursor shape shown now, and every shape shown so far in order.
    TCursor ShownCursor() const { return FShownCursor; }
    const std::vector<TCursor>& CursorHistory() const { return FCursorHistory; }

    // ---- the script; points are in the form's client coordinates
    void MouseMove(TForm& form, TPoint point, TShiftState shift = 0);
    void MouseDown(TForm& form, TPoint point, TMouseButton button = TMouseButton::mbLeft, TShiftState shift = 0);
    void MouseUp(TForm& form, TPoint point, TMouseButton button = TMouseButton::mbLeft, TShiftState shift = 0);
    // Move there, press and release the left button.
    void Click(TForm& form, TPoint point);
    void MouseExit(TForm& form);
    void KeyDown(TForm& form, unsigned key, TShiftState shift = 0);
    void KeyUp(TForm& form, unsigned key, TShiftState shift = 0);
    // Each character as a key press.
    void Type(TForm& form, const std::string& text);
    void CloseWindow(TForm& form);
    void Quit();

    // ---- the clock
    void AdvanceClock(std::uint64_t ms) { FNow += ms; }
    // Runs the application's loop for `ms` of virtual time: every timer fires at its due time, in order.
    void RunFor(TApplication& application, std::uint64_t ms);

    // The window of a form, or null before it was created.
    THeadlessWindow* WindowOf(const TForm& form) const;

private:
    void Post(std::function<void(TEventSink&)> event) { FEvents.push_back(std::move(event)); }

    TPoint FScreen;
    TPoint FCursor;
    TCursor FShownCursor = crDefault;
    std::vector<TCursor> FCursorHistory;
    std::uint64_t FNow = 0;
    std::deque<std::function<void(TEventSink&)>> FEvents;
    std::map<const TForm*, THeadlessWindow*> FWindows;
};

} // namespace toolkit
