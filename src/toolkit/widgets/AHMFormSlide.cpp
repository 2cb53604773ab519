#include "toolkit/widgets/AHMFormSlide.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>

#include "toolkit/base/Application.h"
#include "toolkit/classes/PropertyTable.h"

namespace toolkit {
namespace {

std::vector<std::string> EffectNames() {
    std::vector<std::string> names;
    for (int i = 0; i < AHMSlideEffectCount; ++i) names.push_back("efEffect" + std::to_string(i));
    names[static_cast<int>(TAHMSlideeffects::efNone)] = "efNone";
    names[static_cast<int>(TAHMSlideeffects::efDripVertical)] = "efDripVertical";
    return names;
}

// Paints the form onto the picture over what it holds; what was painted before an error stays.
void PaintOnto(TDibSection& picture, TForm& form) {
    TCanvas canvas(picture.Pixels());
    form.PaintTo(canvas, 0, 0);
}

// The drip lasts about DripMs on any machine and shows a frame about every DripFrameMs: a frame
// for each row would paint and upload everything above that row, hundreds of times.
constexpr std::uint64_t DripMs = 300;
constexpr std::uint64_t DripFrameMs = 15;

void CopyRow(const TDibSection& from, int fromRow, const TDibSection& to, int toRow) {
    const TPixelBuffer source = from.Pixels(), dest = to.Pixels();
    std::memcpy(dest.Row(toRow), source.Row(fromRow), static_cast<std::size_t>(dest.Width) * 3);
}

} // namespace

TAHMFormSlide::TAHMFormSlide(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 200, 150);
}

TAHMFormSlide::~TAHMFormSlide() {
    *FAlive = false;
}

const TClassInfo& TAHMFormSlide::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TAHMFormSlide", &TCustomControl::StaticClassInfo(),
                     [](TComponent* owner) { return new TAHMFormSlide(owner); });
        TPropertyTable<TAHMFormSlide>(i).Enum<TAHMSlideeffects>(
            "SlideEffect", EffectNames(), &TAHMFormSlide::SlideEffect, &TAHMFormSlide::SetSlideEffect,
            TAHMSlideeffects::efNone);
        return i;
    }();
    return info;
}

bool TAHMFormSlide::HasChild(const TControl* control) const {
    return std::find(Controls().begin(), Controls().end(), control) != Controls().end();
}

void TAHMFormSlide::ControlsChanged() {
    // A current form freed or taken elsewhere is no longer shown here.
    if (FCurrent && !HasChild(FCurrent)) {
        FCurrent = nullptr;
        FCurrentParent = nullptr;
    }
}

std::unique_ptr<TDibSection> TAHMFormSlide::Face() const {
    auto picture = TDibSection::Create(Width(), Height());
    if (!picture) throw Exception("Slide container too large for a transition");
    TCanvas face(picture->Pixels());
    face.Brush().Color = Color() == clNone ? clBlack : Color();
    face.FillRect(ClientRect());
    return picture;
}

void TAHMFormSlide::ShowForm(TForm* form) {
    if (!form || form == FCurrent || FRunning || Width() <= 0 || Height() <= 0) return;
    // Whatever a form's paint or the transition raises, the change of forms is completed, so that
    // the container never sticks on a form it cannot draw. The first error goes on to the caller
    // once the change is done.
    std::exception_ptr failure;
    const auto attempt = [&failure](const auto& step) {
        try {
            step();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    const auto finish = [&failure] {
        if (failure) std::rethrow_exception(failure);
    };

    FRunning = true;
    const std::shared_ptr<bool> alive = FAlive;
    const TPoint screen = Application ? Application->Backend().ScreenSize() : TPoint{Width(), Height()};
    // The outgoing form's picture stays in sight while the new one comes in over it; without one,
    // or where it cannot be drawn, the container's own face is where the transition starts.
    TForm* previous = FCurrent;
    TWinControl* previousParent = FCurrentParent;
    attempt([&] { FView = Face(); });
    if (previous) {
        if (FView) attempt([&] { PaintOnto(*FView, *previous); });
        previous->SetLeft(previous->Left() + screen.X);
    }
    Invalidate();

    FCurrentParent = form->Parent();
    FCurrent = form;
    form->SetBorderStyle(TBorderStyle::bsNone);
    form->SetBounds(screen.X, screen.Y, Width(), Height());
    form->SetParent(this);
    attempt([&] { form->Show(); });

    if (FSlideEffect == TAHMSlideeffects::efDripVertical && FCurrent == form && FView) {
        std::unique_ptr<TDibSection> incoming;
        attempt([&] {
            incoming = Face();
            PaintOnto(*incoming, *form);
        });
        if (incoming && !DripVertical(*incoming)) {
            finish(); // the container went away meanwhile
            return;
        }
    }
    if (FCurrent == form) form->SetBounds(0, 0, Width(), Height());
    if (previous && HasChild(previous)) {
        attempt([&] { previous->Hide(); });
        previous->SetParent(previousParent);
    }
    FRunning = false;
    FView.reset();
    Invalidate();
    finish();
}

bool TAHMFormSlide::DripVertical(const TDibSection& incoming) {
    const std::shared_ptr<bool> alive = FAlive;
    const auto now = [] { return Application ? Application->Backend().NowMs() : 0; };
    const std::uint64_t height = static_cast<std::uint64_t>(incoming.Height());
    const std::uint64_t start = now();
    std::uint64_t lastFrame = start;
    int changedBottom = incoming.Height(); // the rows above it changed since the last frame
    for (int row = incoming.Height() - 1; row >= 0; --row) {
        // The row being uncovered streaks over everything above it.
        for (int y = 0; y <= row; ++y) CopyRow(incoming, row, *FView, y);
        // A frame shows the rows that are due by now; the rows in between reach the screen with it.
        const std::uint64_t elapsed = now() - start, done = height - static_cast<std::uint64_t>(row);
        const bool frame = row == 0 || done * DripMs >= elapsed * height || now() - lastFrame >= DripFrameMs;
        if (frame) {
            InvalidateRect({0, 0, Width(), changedBottom});
            changedBottom = row;
        }
        if (Application) Application->ProcessMessages();
        if (!*alive) return false;
        if (!FView || FView->Width() != incoming.Width() || FView->Height() != incoming.Height()) break;
        if (frame && row > 0 && Application) {
            Application->Backend().WaitEvents(std::chrono::milliseconds(DripFrameMs));
            lastFrame = now();
        }
    }
    return true;
}

void TAHMFormSlide::Paint() {
    TCanvas& canvas = Canvas();
    if (FView) {
        TCanvas view(FView->Pixels());
        canvas.CopyRect(ClientRect(), view, {0, 0, FView->Width(), FView->Height()});
        return;
    }
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Brush().Color = Color();
    if (Color() != clNone) canvas.FillRect(ClientRect());
}

} // namespace toolkit
