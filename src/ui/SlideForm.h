#pragma once
#include <string>

#include "toolkit/base/Form.h"

namespace toolkit {
class TTimer;
class TImage;
} // namespace toolkit

namespace ui {

// What the four slide windows share: a stretched picture, a one-second timer that counts the
// slide's stay in its unit's SlideTicks, and the hand-over when the count reaches its limit.
class TSlideForm : public toolkit::TForm {
public:
    static const toolkit::TClassInfo& StaticClassInfo();
    const toolkit::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    toolkit::TTimer* Timer1 = nullptr;
    // The slide's image control (named Slide1 in TSlide1, Slide in the others).
    virtual toolkit::TImage* Picture() const = 0;

    // Slides 1 to 3: loads and decodes the picture from the temporary directory; a file that is
    // missing, empty or does not decode leaves the slide empty, without a message. A picture that
    // decodes with warnings (data that ends early) shows as far as it decoded.
    void FormCreate(toolkit::TObject* sender);
    void FormShow(toolkit::TObject* sender);
    void Timer1Timer(toolkit::TObject* sender);

protected:
    TSlideForm(toolkit::TComponent* owner, int& slideTicks, int tickLimit, std::string pictureFile);
    // The stay is over: bring in the next slide, or close the main window.
    virtual void HandOver() = 0;

private:
    int& FSlideTicks;
    const int FTickLimit;
    const std::string FPictureFile;
};

} // namespace ui
