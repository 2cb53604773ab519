/*
 * Fixture types shared by the toolkit tests. TProbe is a windowed control that appends mouse
 * events to a log vector owned by the test, and paints its client area in its colour while
 * counting paints. ToolkitTest builds an application on an 800 x 600 headless back end with
 * scripted dialogs, and keeps raw pointers to both after handing them to the application. It also
 * builds borderless forms in code, and its PixelAt reads their framebuffers.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/backends/headless/HeadlessBackend.h"
#include "toolkit/base/Application.h"
#include "toolkit/base/Form.h"
#include "toolkit/base/CustomControl.h"
#include "toolkit/base/GraphicControl.h"

namespace toolkit::testing {

// A windowed control that writes what happens to it into a shared log and paints a solid colour.
class TProbe : public TCustomControl {
public:
    // Sets the name, bounds and parent in that order, then the default white colour. The log is
    // held by reference, so it must outlive the probe.
    TProbe(TComponent* owner, TWinControl* parent, std::string name, TRect bounds, std::vector<std::string>& log)
        : TCustomControl(owner), FLog(log) {
        SetName(name);
        // SetBounds takes left, top, width and height, so the rect is converted.
        SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        SetParent(parent);
        SetColor(clWhite);
    }

    bool Transparent = false;
    int Paints = 0;

    int HitTest(TPoint) override { return Transparent ? HTTRANSPARENT : HTCLIENT; }
    void MouseEnter(TControl* source) override {
        FLog.push_back("enter " + Name() + " from " + source->Name());
        TCustomControl::MouseEnter(source);
    }
    void MouseLeave(TControl* source) override {
        FLog.push_back("leave " + Name() + " from " + source->Name());
        TCustomControl::MouseLeave(source);
    }
    void MouseDown(TMouseButton, TShiftState shift, int x, int y) override {
        // Entries read like "down Name 3,4 shift left", with the suffix built by Shift.
        FLog.push_back("down " + Name() + " " + std::to_string(x) + "," + std::to_string(y) + Shift(shift));
    }
    void MouseMove(TShiftState shift, int x, int y) override {
        FLog.push_back("move " + Name() + " " + std::to_string(x) + "," + std::to_string(y) + Shift(shift));
    }
    void MouseUp(TMouseButton, TShiftState shift, int x, int y) override {
        FLog.push_back("up " + Name() + " " + std::to_string(x) + "," + std::to_string(y) + Shift(shift));
    }
    void Click() override { FLog.push_back("click " + Name()); }
    void DblClick() override { FLog.push_back("dblclick " + Name()); }

protected:
    void Paint() override {
        ++Paints;
        Canvas().Brush().Color = Color();
        Canvas().FillRect(ClientRect());
    }

private:
    // Builds a suffix of space-prefixed flag words in a fixed order; it is empty when no flag is
    // set.
    static std::string Shift(TShiftState shift) {
        std::string s;
        if (shift & ssShift) s += " shift";
        if (shift & ssCtrl) s += " ctrl";
        if (shift & ssAlt) s += " alt";
        if (shift & ssLeft) s += " left";
        if (shift & ssRight) s += " right";
        if (shift & ssDouble) s += " double";
        return s;
    }

    std::vector<std::string>& FLog;
};

// An application on the headless back end with scripted dialogs, and a shown form built in code.
class ToolkitTest : public ::testing::Test {
protected:
    ToolkitTest() {
        auto backend = std::make_unique<THeadlessBackend>(TPoint{800, 600});
        // Taken before the move, this pointer stays usable only while App holds the back end.
        Headless = backend.get();
        App = std::make_unique<TApplication>(std::move(backend));
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Dialogs = dialogs.get();
        App->SetDialogs(std::move(dialogs));
    }

    TForm& MakeForm(int width = 200, int height = 100) {
        auto* form = new TForm(App.get());
        // Named from the count of forms before this one is added, so the first form is Form1.
        form->SetName("Form" + std::to_string(App->Forms().size() + 1));
        App->AddForm(*form);
        form->Create(TFormSource::Code);
        // Placed at (10, 20) without a border; the paint tests rely on this for screen
        // coordinates.
        form->SetBounds(10, 20, width, height);
        form->SetBorderStyle(TBorderStyle::bsNone);
        return *form;
    }

    // The colour of a framebuffer pixel as 0xRRGGBB.
    static unsigned PixelAt(const TForm& form, int x, int y) {
        const auto pixels = form.Framebuffer()->Pixels();
        // The three bytes at p are blue, green, red.
        const uint8_t* p = pixels.PixelAt(x, y);
        return unsigned{p[2]} << 16 | unsigned{p[1]} << 8 | p[0];
    }

    THeadlessBackend* Headless = nullptr;
    TScriptedDialogs* Dialogs = nullptr;
    std::unique_ptr<TApplication> App;
    // Shared with every TProbe a test makes.
    std::vector<std::string> Log;
};

} // namespace toolkit::testing
