#include "toolkit/backends/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_shape.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "toolkit/backends/sdl/SdlBackend.h"
#include "toolkit/backends/sdl/NativeDisplay.h"
#include "toolkit/base/Form.h"
#include "toolkit/classes/Exception.h"

namespace toolkit {
namespace {

using TSurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// The shape as SDL wants it: a surface whose opaque pixels are inside the window.
TSurfacePtr ShapeMask(const std::optional<TRegion>& shape, int width, int height) {
    TSurfacePtr mask(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888), &SDL_FreeSurface);
    if (!mask) throw Exception(std::string("Cannot make a window shape: ") + SDL_GetError());
    const Uint32 opaque = SDL_MapRGBA(mask->format, 255, 255, 255, 255);
    if (!shape) {
        SDL_FillRect(mask.get(), nullptr, opaque);
        return mask;
    }
    SDL_FillRect(mask.get(), nullptr, SDL_MapRGBA(mask->format, 0, 0, 0, 0));
    for (const TRect& r : shape->Rects()) {
        SDL_Rect rect{r.Left, r.Top, r.Width(), r.Height()};
        SDL_FillRect(mask.get(), &rect, opaque);
    }
    return mask;
}

// The pointer and button state straight from the X server: SDL's cached global state does not
// follow the pointer while another window moves under it.
struct TPointerState {
    TPoint Position;
    bool ButtonHeld = false;
};

TPointerState QueryPointer(SDL_Window* window) {
    int x = 0, y = 0;
    bool held = false;
    if (QueryNativePointer(window, x, y, held)) return {{x, y}, held};
    const Uint32 buttons = SDL_GetGlobalMouseState(&x, &y);
    return {{x, y}, buttons != 0};
}

} // namespace

TSdlWindow::~TSdlWindow() { Destroy(); }

void TSdlWindow::Destroy() {
    if (!FWindow) return;
    FBackend.Detach(SDL_GetWindowID(FWindow));
    SDL_DestroyWindow(FWindow);
    FWindow = nullptr;
    FShaped = false;
}

void TSdlWindow::Make() {
    const Uint32 flags = SDL_WINDOW_HIDDEN |
                         (FForm.BorderStyle() == TBorderStyle::bsNone || FShape ? SDL_WINDOW_BORDERLESS : 0);
    const int width = FBounds.Width() > 0 ? FBounds.Width() : 1;
    const int height = FBounds.Height() > 0 ? FBounds.Height() : 1;
    if (FShape) {
        // SDL puts a shaped window off screen until its first shape is set; ApplyShape places it.
        FWindow = SDL_CreateShapedWindow(FCaption.c_str(), static_cast<unsigned>(FBounds.Left),
                                         static_cast<unsigned>(FBounds.Top), static_cast<unsigned>(width),
                                         static_cast<unsigned>(height), flags);
        FShaped = FWindow != nullptr;
    }
    // The dummy and offscreen drivers have no shaped windows: a plain borderless one stands in.
    if (!FWindow) FWindow = SDL_CreateWindow(FCaption.c_str(), FBounds.Left, FBounds.Top, width, height, flags);
    if (!FWindow) throw Exception(std::string("Cannot create a window: ") + SDL_GetError());
    FBackend.Attach(SDL_GetWindowID(FWindow), this);
    ApplyIcon();
    if (FShaped) ApplyShape();
}

void TSdlWindow::ApplyIcon() {
    if (!FWindow || !FIcon) return;
    // SDL copies the pixels into the window's icon property, so the surface may go at once.
    TSurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(FIcon->Rgba.data(), FIcon->Width, FIcon->Height, 32,
                                                           4 * FIcon->Width, SDL_PIXELFORMAT_RGBA32),
                        &SDL_FreeSurface);
    // A window without its icon still works: the window manager shows its default one.
    if (surface) SDL_SetWindowIcon(FWindow, surface.get());
}

void TSdlWindow::ApplyShape() {
    if (!FWindow) return;
    if (FShape && !FShaped) {
        // Only a window made shaped can take a shape: make it again.
        Destroy();
        Make();
        if (FVisible) ShowNative();
        FForm.PresentAll();
        return;
    }
    if (!FShaped) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(FWindow, &width, &height);
    TSurfacePtr mask = ShapeMask(FShape, width, height);
    SDL_WindowShapeMode mode;
    mode.mode = ShapeModeBinarizeAlpha;
    mode.parameters.binarizationCutoff = 128;
    if (SDL_SetWindowShape(FWindow, mask.get(), &mode) != 0)
        throw Exception(std::string("Cannot set the window shape: ") + SDL_GetError());
    if (FShape) ApplyNativeShape(FWindow, *FShape);
    SDL_SetWindowPosition(FWindow, FBounds.Left, FBounds.Top);
}

void TSdlWindow::SetCaption(const std::string& caption) {
    FCaption = caption;
    if (FWindow) SDL_SetWindowTitle(FWindow, caption.c_str());
}

void TSdlWindow::SetIcon(const TIconImage& icon) {
    FIcon = icon;
    ApplyIcon();
}

void TSdlWindow::SetBounds(const TRect& screenRect) {
    const bool resized = screenRect.Width() != FBounds.Width() || screenRect.Height() != FBounds.Height();
    FBounds = screenRect;
    if (!FWindow) return;
    if (resized) {
        SDL_SetWindowSize(FWindow, screenRect.Width() > 0 ? screenRect.Width() : 1,
                          screenRect.Height() > 0 ? screenRect.Height() : 1);
        if (FShaped) ApplyShape();
    }
    SDL_SetWindowPosition(FWindow, screenRect.Left, screenRect.Top);
}

void TSdlWindow::SetVisible(bool visible) {
    FVisible = visible;
    if (visible && !FWindow) Make();
    if (!FWindow) return;
    if (visible) {
        ShowNative();
        SDL_SetWindowPosition(FWindow, FBounds.Left, FBounds.Top);
    } else {
        const bool hadKeys = FFocusTaken || SDL_GetKeyboardFocus() == FWindow;
        SDL_HideWindow(FWindow);
        FExposed = FFocusPending = FFocusTaken = false;
        FBackend.WindowHidden(*this, hadKeys);
    }
}

void TSdlWindow::ShowNative() {
    SDL_ShowWindow(FWindow);
    FExposed = FFocusTaken = false;
    FFocusPending = true;
    FBackend.WindowShown(*this);
}

void TSdlWindow::Exposed() {
    FExposed = true;
    if (FFocusPending) TakeFocus();
}

void TSdlWindow::TakeFocus() {
    if (!FWindow || !FVisible) return;
    // Only a viewable window may take the X input focus: asked earlier, the server refuses with an
    // error that ends the program. Mapped is not enough under a window manager that has not yet
    // mapped its frame; the first expose says the window can be seen.
    if (!FExposed || (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_MINIMIZED)) {
        FFocusPending = true;
        return;
    }
    FFocusPending = false;
    FFocusTaken = true;
    SDL_RaiseWindow(FWindow);
    // Only X11 has it; elsewhere the raise has made the window the active one.
    SDL_SetWindowInputFocus(FWindow);
}

void TSdlWindow::SetShape(const std::optional<TRegion>& shape) {
    FShape = shape;
    ApplyShape();
}

void TSdlWindow::Present(const TDibSection& frame, const TRegion& dirty) {
    if (!FWindow || dirty.IsEmpty()) return;
    SDL_Surface* surface = SDL_GetWindowSurface(FWindow);
    if (!surface || surface->format->BytesPerPixel != 4) return;
    const auto pixels = frame.Pixels();
    // Read once: the stores into the surface would otherwise make the compiler load them per pixel.
    const int redShift = surface->format->Rshift, greenShift = surface->format->Gshift;
    const int blueShift = surface->format->Bshift;
    const Uint32 alpha = surface->format->Amask;
    std::vector<SDL_Rect> rects;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (const TRect& dirtyRect : dirty.Rects()) {
        const TRect r = IntersectRect(dirtyRect, {0, 0, std::min(pixels.Width, surface->w), std::min(pixels.Height, surface->h)});
        if (r.IsEmpty()) continue;
        for (int32_t y = r.Top; y < r.Bottom; ++y) {
            const uint8_t* source = pixels.PixelAt(r.Left, y);
            auto* target = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch) + r.Left;
            for (int32_t x = r.Left; x < r.Right; ++x, source += 3)
                *target++ = (Uint32{source[2]} << redShift) | (Uint32{source[1]} << greenShift) |
                            (Uint32{source[0]} << blueShift) | alpha;
        }
        rects.push_back({r.Left, r.Top, r.Width(), r.Height()});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(FWindow, rects.data(), static_cast<int>(rects.size()));
}

void TSdlWindow::BeginUserMove(const std::function<void()>& whileMoving) {
    if (!FWindow) return;
    // SDL_SetWindowHitTest would need a window manager; following the pointer works on a bare X
    // server too. The pointer is polled only while the button is held.
    TPointerState start = QueryPointer(FWindow);
    if (!start.ButtonHeld) return;
    int windowX = 0, windowY = 0;
    SDL_GetWindowPosition(FWindow, &windowX, &windowY);
    TPoint last{windowX, windowY};
    for (TPointerState now = start; now.ButtonHeld; now = QueryPointer(FWindow)) {
        const TPoint target{windowX + now.Position.X - start.Position.X, windowY + now.Position.Y - start.Position.Y};
        if (!(target == last)) {
            SDL_SetWindowPosition(FWindow, target.X, target.Y);
            FBounds = Bounds(target.X, target.Y, FBounds.Width(), FBounds.Height());
            FForm.WindowMoved(target);
            last = target;
        }
        whileMoving();
        if (!FWindow) return;
        WaitForEvents(FWindow, 10);
    }
}

} // namespace toolkit
