/*
 * Checks TTimer against the headless back end's simulated clock. RunFor advances that clock and
 * pumps messages, and the default handler notes App->NowMs() into Ticks at each tick. The cases
 * cover the period, re-enabling, a late pump, the order of due timers, and nested pumping inside a
 * handler. They also cover a timer freed by another timer's handler, exceptions thrown from a
 * handler and a zero interval.
 */
#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "toolkit/base/Timer.h"

namespace toolkit::testing {
namespace {

class TimerTest : public ToolkitTest {
protected:
    // The timer is owned by the application and starts enabled; its default handler records the
    // time of each tick.
    TTimer& MakeTimer(unsigned interval) {
        auto* timer = new TTimer(App.get());
        timer->SetInterval(interval);
        timer->OnTimer = TNotifyEvent([this](TObject*) { Ticks.push_back(App->NowMs()); });
        return *timer;
    }
    std::vector<std::uint64_t> Ticks;
};

TEST_F(TimerTest, TicksOncePerPeriod) {
    MakeTimer(1000);
    Headless->RunFor(*App, 3500);
    EXPECT_EQ(Ticks, (std::vector<std::uint64_t>{1000, 2000, 3000}));
}

TEST_F(TimerTest, EnablingADisabledTimerStartsAFreshPeriodAndEnablingAnEnabledOneChangesNothing) {
    TTimer& timer = MakeTimer(1000);
    Headless->RunFor(*App, 1500);
    timer.SetEnabled(true); // already enabled: the period keeps running
    Headless->RunFor(*App, 700);
    // Disabling at 2200 drops the tick that would have come at 3000.
    timer.SetEnabled(false);
    Headless->RunFor(*App, 300);
    timer.SetEnabled(true); // at 2500: next tick at 3500
    Headless->RunFor(*App, 1200);
    EXPECT_EQ(Ticks, (std::vector<std::uint64_t>{1000, 2000, 3500}));
}

TEST_F(TimerTest, LateTickDoesNotCatchUp) {
    MakeTimer(100);
    // The clock jumps to 1050 before any pump: one tick fires then rather than ten, and the next
    // period counts from 1050.
    Headless->AdvanceClock(1050);
    App->ProcessMessages();
    Headless->RunFor(*App, 150);
    EXPECT_EQ(Ticks, (std::vector<std::uint64_t>{1050, 1150}));
}

TEST_F(TimerTest, EarlierDueTimerFiresFirst) {
    std::vector<std::string> order;
    auto& slow = MakeTimer(300);
    auto& fast = MakeTimer(200);
    slow.OnTimer = TNotifyEvent([&](TObject*) { order.push_back("slow"); });
    fast.OnTimer = TNotifyEvent([&](TObject*) { order.push_back("fast"); });
    // Fast is due at 200, 400 and 600, slow at 300 and 600; at 600 the expected order puts slow
    // before fast.
    Headless->RunFor(*App, 650);
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow", "fast", "slow", "fast"}));
}

TEST_F(TimerTest, ProcessMessagesInsideAHandlerRunsOtherWorkButNotTheSameTickAgain) {
    TTimer& outer = MakeTimer(100);
    TTimer& other = MakeTimer(100);
    int outerTicks = 0, otherTicks = 0, nestedSeen = 0;
    other.OnTimer = TNotifyEvent([&](TObject*) { ++otherTicks; });
    outer.OnTimer = TNotifyEvent([&](TObject*) {
        ++outerTicks;
        // Long work that keeps the window alive, as an extraction does.
        for (int step = 0; step < 5; ++step) {
            // Each step makes the other timer due again before the nested pump; the outer one is
            // due as well but must not re-enter its own handler.
            Headless->AdvanceClock(100);
            App->ProcessMessages();
        }
        nestedSeen = otherTicks;
    });
    other.SetEnabled(false);
    other.SetEnabled(true); // other due after outer
    Headless->RunFor(*App, 100);
    EXPECT_EQ(outerTicks, 1) << "the timer whose handler runs does not tick inside itself";
    EXPECT_GE(nestedSeen, 4) << "the other timer ticked during the nested pumping";
}

TEST_F(TimerTest, TimerFreedByAnotherTimersHandlerDoesNotFire) {
    auto* victim = &MakeTimer(100);
    auto& killer = MakeTimer(100);
    int victimTicks = 0;
    victim->OnTimer = TNotifyEvent([&](TObject*) { ++victimTicks; });
    killer.OnTimer = TNotifyEvent([&](TObject*) {
        delete victim;
        // Cleared so the final check shows that the killer's handler ran.
        victim = nullptr;
    });
    killer.SetEnabled(false);
    killer.SetEnabled(true);
    victim->SetEnabled(false);
    victim->SetEnabled(true); // both due at 100, killer first
    Headless->RunFor(*App, 150);
    EXPECT_EQ(victimTicks, 0);
    EXPECT_EQ(victim, nullptr);
}

TEST_F(TimerTest, ErrorInAHandlerIsShownAndTheTimerGoesOn) {
    TTimer& timer = MakeTimer(1000);
    timer.OnTimer = TNotifyEvent([this](TObject*) {
        Ticks.push_back(App->NowMs());
        throw Exception("Invalid stream format!");
    });
    // The ticks at 1000 and 2000 each throw; each gets its own error box and the timer keeps
    // running.
    Headless->RunFor(*App, 2000);
    EXPECT_EQ(Ticks.size(), 2u);
    ASSERT_EQ(Dialogs->Shown.size(), 2u);
    EXPECT_EQ(Dialogs->Shown[0].Text, "Invalid stream format!");
    EXPECT_EQ(Dialogs->Shown[0].Caption, "Error");
    EXPECT_EQ(Dialogs->Shown[0].Flags, MB_OK | MB_ICONERROR);
}

TEST_F(TimerTest, ZeroIntervalNeverTicks) {
    // An interval of 0 keeps the timer silent however far the clock runs.
    MakeTimer(0);
    Headless->RunFor(*App, 5000);
    EXPECT_TRUE(Ticks.empty());
}

} // namespace
} // namespace toolkit::testing
