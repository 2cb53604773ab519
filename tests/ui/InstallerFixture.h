#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "layers/LayersUnit.h"
#include "support/Environment.h"
#include "support/ScratchDirectory.h"
#include "toolkit/backends/headless/HeadlessBackend.h"
#include "toolkit/base/Application.h"
#include "toolkit/widgets/WidgetClasses.h"
#include "ui/MainSRC.h"
#include "ui/PictureSlides.h"
#include "ui/Slide4SRC.h"
#include "ui/UPlasmaForm.h"

namespace ui::testing {

// The installer's windows on the headless back end, with scripted dialogs and a temporary folder of
// their own ($TMPDIR); the run's temporary folder inside it holds the slide pictures unless a test
// leaves one out (they are placed there after the main window's start-up made it, as the setup
// package would have unpacked them). The music plays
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
        UnsetEnvironment(TempFolderVariable);
        UnsetEnvironment("SDL_AUDIODRIVER");
    }

    void CopySlidePictures(const std::vector<std::string>& names = {"KUV1.jpg", "KUV2.jpg", "KUV3.jpg"}) {
        for (const auto& name : names) {
            std::ifstream file(std::string(KUV_SOURCE_DIR) + "/resources/release/" + name, std::ios::binary);
            PlaceInTempFolder(name, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {}));
        }
    }
    // A file the run's temporary folder holds once the main window's start-up has made it.
    void PlaceInTempFolder(const std::string& name, std::vector<std::uint8_t> bytes) {
        Placed.emplace_back(name, std::move(bytes));
    }

    // Program entry without its loop: the main window, the four slides, the main window shown.
    void StartInstaller() {
        App->CreateForm(Main);
        const std::string tempDir = RunTempDir();
        for (const auto& [name, bytes] : Placed) {
            ASSERT_FALSE(tempDir.empty()) << "the start-up made no temporary folder";
            std::ofstream(tempDir + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        App->CreateForm(Slide1);
        App->CreateForm(Slide2);
        App->CreateForm(Slide3);
        App->CreateForm(Slide4);
        Main->Show();
        App->ProcessMessages();
    }

    void RunFor(std::uint64_t ms) { Headless->RunFor(*App, ms); }

    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> Placed;
    ScratchDirectory Scratch;
    std::string TempRoot = Scratch.Path().string();
    layers::TLayersUnit LayersUnit;
    toolkit::THeadlessBackend* Headless = nullptr;
    toolkit::TScriptedDialogs* Dialogs = nullptr;
    std::unique_ptr<toolkit::TApplication> App;
};

} // namespace ui::testing
