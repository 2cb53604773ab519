#pragma once
#include <string>

#include "toolkit/base/Backend.h"

struct SDL_Window;

namespace toolkit {

class TSdlBackend;

// One top-level form's SDL window. It is made when first shown, so that the shape is known:
// a shaped window where the driver offers one, otherwise a plain borderless window.
class TSdlWindow : public TNativeWindow {
public:
    TSdlWindow(TSdlBackend& backend, TForm& form) : FBackend(backend), FForm(form) {}
    ~TSdlWindow() override;

    TForm& Form() const { return FForm; }
    // The window has shown its pixels: once it can be seen it may take the keyboard.
    void Exposed();
    // Gives the window the keyboard: now when it can be seen, else at its first expose. A window
    // manager may give a borderless window no focus of its own, and an X server without one gives
    // none at all, so each window takes it when it is mapped.
    void TakeFocus();

    void SetCaption(const std::string& caption) override;
    void SetIcon(const TIconImage& icon) override;
    void SetBounds(const TRect& screenRect) override;
    void SetVisible(bool visible) override;
    void SetShape(const std::optional<TRegion>& shape) override;
    void Present(const TDibSection& frame, const TRegion& dirty) override;
    void BeginUserMove(const std::function<void()>& whileMoving) override;

private:
    void Make();
    void Destroy();
    void ApplyShape();
    void ApplyIcon();
    void ShowNative();

    TSdlBackend& FBackend;
    TForm& FForm;
    SDL_Window* FWindow = nullptr;
    bool FShaped = false;
    std::string FCaption;
    std::optional<TIconImage> FIcon;
    TRect FBounds;
    bool FVisible = false;
    // Since it was last shown: whether it has been exposed, whether it waits to take the focus
    // until then, and whether it has taken it.
    bool FExposed = false;
    bool FFocusPending = false;
    bool FFocusTaken = false;
    std::optional<TRegion> FShape;
};

} // namespace toolkit
