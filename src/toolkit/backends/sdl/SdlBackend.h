#pragma once
#include <map>
#include <memory>
#include <vector>

#include "toolkit/base/Backend.h"

namespace toolkit {

class TSdlCursors;
class TSdlWindow;

// Real windows through SDL2: one borderless window per top-level form, shaped from the form's
// region where the video driver can, the framebuffer shown through the window surface.
// SDL types stay inside the .cpp files.
class TSdlBackend : public TBackend {
public:
    // Raises Exception when SDL's video cannot start, or when it would fall back to a driver that
    // shows nothing although SDL_VIDEODRIVER did not ask for one.
    TSdlBackend();
    ~TSdlBackend() override;

    std::string Name() const override { return "sdl"; }
    std::unique_ptr<TNativeWindow> CreateWindow(TForm& form) override;
    void PumpEvents(TEventSink& sink) override;
    void WaitEvents(std::optional<std::chrono::milliseconds> timeout) override;
    std::uint64_t NowMs() const override;
    TPoint ScreenSize() const override;
    TPoint CursorPos() const override;
    void SetCursor(TCursor cursor) override;
    std::string ClipboardText() const override;
    void SetClipboardText(const std::string& text) override;

    // Used by the windows to route events.
    void Attach(std::uint32_t windowId, TSdlWindow* window) { FWindows[windowId] = window; }
    void Detach(std::uint32_t windowId);
    // A window was shown, or hidden (`hadKeys`: it had the keyboard, which then goes back to the
    // window shown most recently before it, as a box's goes back to the window beneath).
    void WindowShown(TSdlWindow& window);
    void WindowHidden(TSdlWindow& window, bool hadKeys);

private:
    TSdlWindow* Find(std::uint32_t windowId) const;

    std::map<std::uint32_t, TSdlWindow*> FWindows;
    // The shown windows, the most recently shown last.
    std::vector<TSdlWindow*> FShown;
    std::unique_ptr<TSdlCursors> FCursors;
};

} // namespace toolkit
