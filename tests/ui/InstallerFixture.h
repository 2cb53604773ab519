#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "layers/LayersUnit.h"
#include "support/Environment.h"
#include "support/ScratchDirectory.h"
#include "toolkit/backends/headless/HeadlessBackend.h"
#include "toolkit/base/Application.h"
#include "platform/TempDirectory.h"
#include "toolkit/widgets/WidgetClasses.h"
#include "ui/MainSRC.h"
#include "ui/Slide1SRC.h"
#include "ui/Slide2SRC.h"
#include "ui/Slide3SRC.h"
#include "ui/Slide4SRC.h"
#include "ui/UPlasmaForm.h"

namespace ui::testing {

// The installer's windows on the headless back end, with scripted dialogs and a temporary folder of
// their own ($TMPDIR); the run's temporary directory inside it holds the slide pictures unless a test
// leaves one out. The music plays
// on SDL's dummy audio driver: a real one (PulseAudio) would make its runtime folder in $TMPDIR and
// link it from ~/.config when the session has no runtime directory.
class InstallerTest : public ::testing::Test {
protected:
    InstallerTest() {
        SetEnvironment(TempFolderVariable, TempRoot.c_str());
        SetEnvironment("SDL_AUDIODRIVER", "dummy");
        auto backend = std::make_unique<toolkit::THeadlessBackend>(toolkit::TPoint{1024, 768});
        Headless = backend.get();
        App = std::make_unique<toolkit::TApplication>(std::move(backend));
        auto dialogs = std::make_unique<toolkit::TScriptedDialogs>();
        Dialogs = dialogs.get();
        App->SetDialogs(std::move(dialogs));
        toolkit::RegisterWidgetClasses();
        RegisterPlasmaClasses();
    }

    ~InstallerTest() override {
        App.reset();
        platform::RemoveTempDirectory();
        UnsetEnvironment(TempFolderVariable);
        UnsetEnvironment("SDL_AUDIODRIVER");
    }

    void CopySlidePictures(const std::vector<std::string>& names = {"KUV1.jpg", "KUV2.jpg", "KUV3.jpg"}) {
        for (const auto& name : names)
            std::filesystem::copy_file(std::string(KUV_SOURCE_DIR) + "/resources/release/" + name,
                                       *platform::TempDirectory() + name);
    }

    // Program entry without its loop: the main window, the four slides, the main window shown.
    void StartInstaller() {
        App->CreateForm(Main);
        App->CreateForm(Slide1);
        App->CreateForm(Slide2);
        App->CreateForm(Slide3);
        App->CreateForm(Slide4);
        Main->Show();
        App->ProcessMessages();
    }

    void RunFor(std::uint64_t ms) { Headless->RunFor(*App, ms); }

    ScratchDirectory Scratch;
    std::string TempRoot = Scratch.Path().string();
    layers::TLayersUnit LayersUnit;
    toolkit::THeadlessBackend* Headless = nullptr;
    toolkit::TScriptedDialogs* Dialogs = nullptr;
    std::unique_ptr<toolkit::TApplication> App;
};

} // namespace ui::testing
