/*
 * Tests how the back end is chosen from the environment, and that a form's framebuffer is saved as
 * a PNG. TScopedEnv changes a variable for one block and restores it on leaving, so each block
 * starts from the process environment. The screenshot test paints a red probe on a black form and
 * reads the saved file back pixel by pixel.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "../base/ToolkitFixture.h"
#include "toolkit/backends/BackendChoice.h"
#include "support/Screenshot.h"
#include "support/Environment.h"

// SDL's D-Bus helper keeps a buffer until the process ends; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace toolkit::testing {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class TScopedEnv {
public:
    // The old value is copied before the change, and a null value removes the variable; FName is
    // kept as a pointer, so it must outlive the object, as the literals here do.
    TScopedEnv(const char* name, const char* value) : FName(name) {
        if (const char* old = std::getenv(name)) FOld = old;
        value ? SetEnvironment(name, value) : UnsetEnvironment(name);
    }
    ~TScopedEnv() { FOld ? SetEnvironment(FName, FOld->c_str()) : UnsetEnvironment(FName); }

private:
    const char* FName;
    std::optional<std::string> FOld;
};

TEST(BackendChoiceTest, EnvironmentChoosesAndNoDisplayIsAnErrorNotAnInvisibleRun) {
    {
        TScopedEnv backend("KUV_BACKEND", "headless");
        EXPECT_EQ(CreateBackend()->Name(), "headless");
    }
    {
        TScopedEnv backend("KUV_BACKEND", "gdi");
        EXPECT_THROW(CreateBackend(), Exception);
    }
    {
        // With no back end asked for and no display variable, the choice must fail with a message
        // that names the missing display.
        TScopedEnv backend("KUV_BACKEND", nullptr);
        TScopedEnv x11("DISPLAY", nullptr);
        TScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
#ifdef _WIN32
        TScopedEnv driver("SDL_VIDEODRIVER", "dummy");
        EXPECT_EQ(CreateBackend()->Name(), "sdl") << "Windows has no display variables; its desktop is there";
#else
        try {
            CreateBackend();
            ADD_FAILURE() << "a back end without a display";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find("No display"), std::string::npos) << e.what();
        }
#endif
    }
}

TEST(BackendChoiceTest, SdlOnItsDummyDriverGivesAShapedFormAPlainWindow) {
    TScopedEnv backend("KUV_BACKEND", "sdl");
    TScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    TApplication app(CreateBackend());
    auto* form = new TForm(&app);
    app.AddForm(*form);
    form->Create(TFormSource::Code);
    form->SetBounds(0, 0, 64, 48);
    // Even with a shape set, the dummy driver must give the form a native window and, after one
    // message pass, a framebuffer.
    form->SetShape(TRegion(TRect{4, 4, 60, 44}));
    form->Show();
    app.ProcessMessages();
    EXPECT_NE(form->NativeWindow(), nullptr);
    EXPECT_NE(form->Framebuffer(), nullptr);
}

#ifndef _WIN32
TEST(BackendChoiceTest, SdlFallingBackToNothingOnItsOwnIsRefused) {
    TScopedEnv backend("KUV_BACKEND", "sdl");
    TScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    // SDL is left to pick its own driver while DISPLAY names a server that is not there; the
    // choice must be refused.
    TScopedEnv x11("DISPLAY", ":7777"); // no server there
    TScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_THROW(CreateBackend(), Exception);
}
#endif

class ScreenshotTest : public ToolkitTest {};

TEST_F(ScreenshotTest, FormFramebufferIsWrittenAsPng) {
    TForm& form = MakeForm(40, 30);
    form.SetColor(clBlack);
    auto* probe = new TProbe(&form, &form, "Red", {10, 5, 20, 15}, Log);
    probe->SetColor(clRed);
    // Nothing has been painted before Show, so this throws without the path ever being used.
    EXPECT_THROW(SaveScreenshot(form, "/nonexistent/never.png"), Exception) << "never painted yet";
    form.Show();
    App->ProcessMessages();
    const auto path = std::filesystem::temp_directory_path() / ("toolkit-shot-" + std::to_string(getpid()) + ".png");
    SaveScreenshot(form, path.string());

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.string().c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    std::filesystem::remove(path);
    EXPECT_EQ(image.width, 40u);
    EXPECT_EQ(image.height, 30u);
    // Rows are 40 pixels of 3 bytes each, and the result packs red, green and blue as 0xRRGGBB.
    auto at = [&](int x, int y) {
        const png_byte* p = &rgb[(static_cast<std::size_t>(y) * 40 + x) * 3];
        return unsigned{p[0]} << 16 | unsigned{p[1]} << 8 | p[2];
    };
    // Both ways of reading the probe's rectangle put (12, 7) inside it, while (2, 2) lies on the
    // black form.
    EXPECT_EQ(at(12, 7), 0xFF0000u);
    EXPECT_EQ(at(2, 2), 0x000000u);
    EXPECT_EQ(at(12, 20), 0x000000u) << "top row first, as the form shows it";
}

} // namespace
} // namespace toolkit::testing
