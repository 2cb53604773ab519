#pragma once
#include <memory>

#include "toolkit/base/CustomControl.h"
#include "toolkit/base/Form.h"
#include "toolkit/canvas/DibSection.h"

namespace toolkit {

// The transitions a slide container knows, 0 to 54. efNone copies the new picture in one step and
// efDripVertical builds it up from the bottom; the others behave as efNone.
enum class TAHMSlideeffects : int { efNone = 1, efDripVertical = 42 };
inline constexpr int AHMSlideEffectCount = 55;

// A container that takes a form in as its child, filling its client area, and brings it in with a
// transition. The previous form goes back, hidden, to the parent it had before.
class TAHMFormSlide : public TCustomControl {
public:
    explicit TAHMFormSlide(TComponent* owner);
    ~TAHMFormSlide() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The form shown or being brought in; null before the first ShowForm.
    TForm* CurrentForm() const { return FCurrent; }
    TAHMSlideeffects SlideEffect() const { return FSlideEffect; }
    void SetSlideEffect(TAHMSlideeffects effect) { FSlideEffect = effect; }
    // A transition is running: ShowForm requests are dropped meanwhile.
    bool Running() const { return FRunning; }
    // What the container shows while a transition runs (null otherwise).
    const TDibSection* View() const { return FView.get(); }

    // Brings `form` in with the current SlideEffect. Pending messages are handled during the
    // transition; a request made meanwhile, for none or for the current form is dropped. An error
    // raised by painting either form or by its OnShow is raised again once `form` is current and
    // the previous form has gone back.
    void ShowForm(TForm* form);

protected:
    void Paint() override;
    void ControlsChanged() override;

private:
    // A picture of the container's size filled with its colour.
    std::unique_ptr<TDibSection> Face() const;
    // Runs the drip from FView to `incoming`; false when the container went away meanwhile.
    bool DripVertical(const TDibSection& incoming);
    bool HasChild(const TControl* control) const;

    TForm* FCurrent = nullptr;
    TWinControl* FCurrentParent = nullptr; // where the current form came from
    TAHMSlideeffects FSlideEffect = TAHMSlideeffects::efNone;
    bool FRunning = false;
    std::unique_ptr<TDibSection> FView;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace toolkit
