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

    TSdlBackend& FBackend;
    TForm& FForm;
    SDL_Window* FWindow = nullptr;
    bool FShaped = false;
    std::string FCaption;
    std::optional<TIconImage> FIcon;
    TRect FBounds;
    bool FVisible = false;
    std::optional<TRegion> FShape;
};

} // namespace toolkit
