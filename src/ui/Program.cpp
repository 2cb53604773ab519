// Program entry: the main window first (its creation runs the whole start-up), then the four slide
// windows, then the message loop until the main window has closed.
#include <cstdio>
#include <exception>
#include <memory>

#include "layers/LayersUnit.h"
#include "toolkit/backends/BackendChoice.h"
#include "toolkit/base/Application.h"
#include "toolkit/widgets/WidgetClasses.h"
#include "toolkit/widgets/WidgetDialogs.h"
#include "ui/MainSRC.h"
#include "ui/Slide1SRC.h"
#include "ui/Slide2SRC.h"
#include "ui/Slide3SRC.h"
#include "ui/Slide4SRC.h"
#include "ui/UPlasmaForm.h"

int main() {
    try {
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
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kuvinstaller: %s\n", error.what());
        return 1;
    }
    return 0;
}
