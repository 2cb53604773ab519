#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/base/Cursor.h"
#include "toolkit/canvas/DibSection.h"
#include "toolkit/canvas/Geometry.h"
#include "toolkit/canvas/IconImage.h"
#include "toolkit/canvas/Region.h"
#include "toolkit/classes/Event.h"

namespace toolkit {

class TForm;

// What a back end reports; the application turns it into control events. Points are in the
// form's client coordinates.
class TEventSink {
public:
    virtual ~TEventSink() = default;
    virtual void MouseMove(TForm& form, TPoint point, TShiftState shift) = 0;
    virtual void MouseDown(TForm& form, TMouseButton button, TPoint point, TShiftState shift) = 0;
    virtual void MouseUp(TForm& form, TMouseButton button, TPoint point, TShiftState shift) = 0;
    // The pointer left the window.
    virtual void MouseExit(TForm& form) = 0;
    virtual void KeyDown(TForm& form, unsigned key, TShiftState shift) = 0;
    virtual void KeyUp(TForm& form, unsigned key, TShiftState shift) = 0;
    // Typed text, one byte at a time: a character beyond ASCII comes as the bytes of its UTF-8
    // sequence, the encoding of all the toolkit's text.
    virtual void KeyChar(TForm& form, char character) = 0;
    // The window manager asks to close the window.
    virtual void CloseRequest(TForm& form) = 0;
    // The system asks the program to end (SDL quit, SIGINT, SIGTERM).
    virtual void QuitRequest() = 0;
    // The window's pixels were lost and must be presented again.
    virtual void Exposed(TForm& form) = 0;
    // The window moved on the screen by itself (a user move); the point is its client origin.
    virtual void Moved(TForm& form, TPoint screenOrigin) = 0;
};

// The native window of one top-level form.
class TNativeWindow {
public:
    virtual ~TNativeWindow() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // The picture the taskbar and the window switcher show for the window.
    virtual void SetIcon(const TIconImage& icon) = 0;
    // Position of the client area on the screen and its size.
    virtual void SetBounds(const TRect& screenRect) = 0;
    virtual void SetVisible(bool visible) = 0;
    // The window's shape in client coordinates; none gives back the full rectangle.
    virtual void SetShape(const std::optional<TRegion>& shape) = 0;
    // Shows the framebuffer's pixels of `dirty` (client coordinates).
    virtual void Present(const TDibSection& frame, const TRegion& dirty) = 0;
    // Lets the user drag the window with the held mouse button and returns once it is released,
    // calling `whileMoving` now and then so that timers and painting go on.
    virtual void BeginUserMove(const std::function<void()>& whileMoving) = 0;
};

// A windowing system: windows, input, a clock and a way to wait.
class TBackend {
public:
    virtual ~TBackend() = default;
    virtual std::string Name() const = 0;
    virtual std::unique_ptr<TNativeWindow> CreateWindow(TForm& form) = 0;
    // Delivers every pending event to the sink, then returns.
    virtual void PumpEvents(TEventSink& sink) = 0;
    // Sleeps until an event is pending or the timeout has passed (none: until an event).
    virtual void WaitEvents(std::optional<std::chrono::milliseconds> timeout) = 0;
    // Milliseconds on a steady clock.
    virtual std::uint64_t NowMs() const = 0;
    virtual TPoint ScreenSize() const = 0;
    // Where the pointer is, in screen coordinates.
    virtual TPoint CursorPos() const = 0;
    // The pointer's shape over every window of the program.
    virtual void SetCursor(TCursor cursor) = 0;
    // The clipboard's text. By default it is kept within the process; a windowing system with a
    // clipboard of its own shares it with other programs.
    virtual std::string ClipboardText() const { return FClipboard; }
    virtual void SetClipboardText(const std::string& text) { FClipboard = text; }

private:
    std::string FClipboard;
};

} // namespace toolkit
