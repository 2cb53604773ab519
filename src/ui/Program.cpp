// Program entry. Without arguments (or with only --log FILE): the main window first (its creation
// runs the whole start-up), then the four slide windows, then the message loop until the main window
// has closed. Any other command line runs without a window (core/SilentInstall.h).
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "core/InstallLog.h"
#include "core/SilentInstall.h"
#include "platform/Console.h"

#include "layers/LayersUnit.h"
#include "toolkit/backends/BackendChoice.h"
#include "toolkit/base/Application.h"
#include "toolkit/widgets/WidgetClasses.h"
#include "toolkit/widgets/WidgetDialogs.h"
#include "ui/MainSRC.h"
#include "ui/PictureSlides.h"
#include "ui/Slide4SRC.h"
#include "ui/UPlasmaForm.h"

int main(int argc, char** argv) {
    const core::CommandLine line =
        core::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), platform::SlashOptions);
    if (line.action != core::CommandLine::Action::Window) return core::RunWithoutWindow(line, KUV_VERSION);
    try {
        std::unique_ptr<core::InstallLog> log;
        if (!line.log.empty()) log = std::make_unique<core::InstallLog>(line.log);
        ui::UseInstallLog(log.get());
        // Unit Layers outlives every window: the application, declared after it, frees them first.
        layers::TLayersUnit layersUnit;
        toolkit::TApplication application(toolkit::CreateBackend());
        application.SetDialogs(std::make_unique<toolkit::TWidgetDialogs>());
        toolkit::RegisterWidgetClasses();
        ui::RegisterPlasmaClasses();

        application.CreateForm(ui::Main);
        application.CreateForm(ui::Slide1);
        application.CreateForm(ui::Slide2);
        application.CreateForm(ui::Slide3);
        application.CreateForm(ui::Slide4);
        application.Run();
        ui::UseInstallLog(nullptr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kuvinstaller: %s\n", error.what());
        return core::ExitFailed;
    }
    return core::ExitInstalled;
}
