// A shaped borderless window on the real back end for the end-to-end checks: a press anywhere
// starts the user move; SIGTERM (or KUV_PROBE_SECONDS running out) closes it through the close
// query. It prints where the window ended up and how often its timer ticked.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "toolkit/backends/BackendChoice.h"
#include "toolkit/base/Application.h"
#include "toolkit/base/Form.h"
#include "toolkit/base/Timer.h"

using namespace toolkit;

// SDL's D-Bus helper keeps a buffer until the process ends; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main() {
    try {
        TApplication application(CreateBackend());
        auto* form = new TForm(&application);
        application.AddForm(*form);
        form->Create(TFormSource::Code);
        form->SetCaption("ShapeProbe");
        form->SetBorderStyle(TBorderStyle::bsNone);
        form->SetBounds(0, 0, 300, 200);
        form->SetPosition(TPosition::poScreenCenter);
        form->SetColor(clNavy);
        // Extents 280 x 160 at (10, 20): a window without this shape would report 300 x 200 at (0, 0).
        TRegion shape(TRect{10, 20, 290, 100});
        shape.Union(TRect{50, 100, 250, 180});
        form->SetShape(shape);
        int closeQueries = 0;
        form->OnCloseQuery = TCloseQueryEvent([&](TObject*, bool& canClose) {
            ++closeQueries;
            canClose = true;
        });
        form->OnMouseDown = TMouseEvent([form](TObject*, TMouseButton, TShiftState, int, int) {
            form->SetMouseCapture(false);
            form->BeginUserMove();
        });
        int ticks = 0;
        const char* seconds = std::getenv("KUV_PROBE_SECONDS");
        const int limit = seconds ? std::atoi(seconds) : 30;
        auto* timer = new TTimer(form);
        timer->SetInterval(1000);
        timer->OnTimer = TNotifyEvent([&](TObject*) {
            if (++ticks >= limit) form->Close();
        });
        application.Run();
        std::printf("position %d %d ticks %d closequeries %d backend %s\n", form->Left(), form->Top(), ticks,
                    closeQueries, application.Backend().Name().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
