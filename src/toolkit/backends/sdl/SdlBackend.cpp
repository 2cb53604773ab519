#include "toolkit/backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "toolkit/backends/sdl/SdlCursors.h"
#include "toolkit/backends/sdl/SdlKeys.h"
#include "toolkit/backends/sdl/SdlWindow.h"
#include "toolkit/backends/sdl/NativeDisplay.h"
#include "toolkit/base/Form.h"
#include "toolkit/classes/Exception.h"

namespace toolkit {
namespace {

// Without a timer SDL is asked to wait at most this long, so that a SIGINT or SIGTERM caught by
// the application (SDL's own signal handlers are off) is handled soon even on an idle window.
constexpr Uint32 LongestWaitMs = 1000;

TMouseButton ToButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_RIGHT: return TMouseButton::mbRight;
    case SDL_BUTTON_MIDDLE: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
    }
}

TShiftState ButtonsToShift(Uint32 state) {
    TShiftState shift = 0;
    if (state & SDL_BUTTON_LMASK) shift |= ssLeft;
    if (state & SDL_BUTTON_RMASK) shift |= ssRight;
    if (state & SDL_BUTTON_MMASK) shift |= ssMiddle;
    return shift;
}

TShiftState CurrentShift() { return SdlModsToShift(SDL_GetModState()) | ButtonsToShift(SDL_GetMouseState(nullptr, nullptr)); }

} // namespace

TSdlBackend::TSdlBackend() {
    // Shapes only stick when SDL draws through a plain window surface: with acceleration SDL
    // silently re-creates the X window without its shape. This must precede the first surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The application handles SIGINT and SIGTERM through the main form's close query.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Closing the last window is a close request like any other, not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw Exception(std::string("Cannot open the display: ") + SDL_GetError());
    // With no display SDL falls back to a driver that shows nothing, without saying so.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Exception("Cannot open the display: SDL found only its " + driver + " driver");
    }
    FCursors = std::make_unique<TSdlCursors>();
    SDL_StartTextInput();
}

TSdlBackend::~TSdlBackend() {
    // The cursors belong to the video subsystem and go before it.
    FCursors.reset();
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<TNativeWindow> TSdlBackend::CreateWindow(TForm& form) {
    return std::make_unique<TSdlWindow>(*this, form);
}

void TSdlBackend::Detach(std::uint32_t windowId) {
    auto it = FWindows.find(windowId);
    if (it == FWindows.end()) return;
    FShown.erase(std::remove(FShown.begin(), FShown.end(), it->second), FShown.end());
    FWindows.erase(it);
}

void TSdlBackend::WindowShown(TSdlWindow& window) {
    FShown.erase(std::remove(FShown.begin(), FShown.end(), &window), FShown.end());
    FShown.push_back(&window);
}

void TSdlBackend::WindowHidden(TSdlWindow& window, bool hadKeys) {
    FShown.erase(std::remove(FShown.begin(), FShown.end(), &window), FShown.end());
    // Under X the focus of a window that goes would fall to nothing.
    if (hadKeys && !FShown.empty()) FShown.back()->TakeFocus();
}

TSdlWindow* TSdlBackend::Find(std::uint32_t windowId) const {
    auto it = FWindows.find(windowId);
    return it == FWindows.end() ? nullptr : it->second;
}

void TSdlBackend::PumpEvents(TEventSink& sink) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: sink.QuitRequest(); break;
        case SDL_MOUSEMOTION:
            if (TSdlWindow* w = Find(event.motion.windowID))
                sink.MouseMove(w->Form(), {event.motion.x, event.motion.y},
                               SdlModsToShift(SDL_GetModState()) | ButtonsToShift(event.motion.state));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (TSdlWindow* w = Find(event.button.windowID)) {
                const TPoint point{event.button.x, event.button.y};
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    sink.MouseDown(w->Form(), ToButton(event.button.button), point, CurrentShift());
                else
                    sink.MouseUp(w->Form(), ToButton(event.button.button), point, CurrentShift());
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (TSdlWindow* w = Find(event.key.windowID)) {
                const unsigned key = SdlKeyToVirtualKey(event.key.keysym.sym);
                if (key == 0) break;
                const TShiftState shift = SdlModsToShift(event.key.keysym.mod);
                if (event.type == SDL_KEYDOWN)
                    sink.KeyDown(w->Form(), key, shift);
                else
                    sink.KeyUp(w->Form(), key, shift);
                // Text input brings no characters for these; the controls expect them as key presses.
                if (event.type == SDL_KEYDOWN && (key == VK_BACK || key == VK_RETURN || key == VK_ESCAPE))
                    sink.KeyChar(w->Form(), static_cast<char>(key));
            }
            break;
        case SDL_TEXTINPUT:
            if (TSdlWindow* w = Find(event.text.windowID))
                for (const char* c = event.text.text; *c; ++c) sink.KeyChar(w->Form(), *c);
            break;
        case SDL_WINDOWEVENT:
            if (TSdlWindow* w = Find(event.window.windowID)) {
                switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: sink.CloseRequest(w->Form()); break;
                case SDL_WINDOWEVENT_LEAVE: sink.MouseExit(w->Form()); break;
                case SDL_WINDOWEVENT_EXPOSED:
                    w->Exposed();
                    sink.Exposed(w->Form());
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: sink.Exposed(w->Form()); break;
                case SDL_WINDOWEVENT_MOVED: sink.Moved(w->Form(), {event.window.data1, event.window.data2}); break;
                default: break;
                }
            }
            break;
        default: break;
        }
    }
}

void TSdlBackend::WaitEvents(std::optional<std::chrono::milliseconds> timeout) {
    Uint32 wait = LongestWaitMs;
    if (timeout && timeout->count() < static_cast<long long>(LongestWaitMs))
        wait = static_cast<Uint32>(timeout->count() < 0 ? 0 : timeout->count());
    if (wait == 0) return;
    // Any window of ours tells which display connection to sleep in.
    SDL_Window* window = FWindows.empty() ? nullptr : SDL_GetWindowFromID(FWindows.begin()->first);
    WaitForEvents(window, static_cast<int>(wait));
}

std::uint64_t TSdlBackend::NowMs() const { return SDL_GetTicks64(); }

std::string TSdlBackend::ClipboardText() const {
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string result(text);
    SDL_free(text);
    return result;
}

void TSdlBackend::SetClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

TPoint TSdlBackend::ScreenSize() const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {1024, 768};
    return {mode.w, mode.h};
}

TPoint TSdlBackend::CursorPos() const {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return {x, y};
}

void TSdlBackend::SetCursor(TCursor cursor) { FCursors->Show(cursor); }

} // namespace toolkit
