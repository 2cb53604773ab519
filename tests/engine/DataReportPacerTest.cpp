/*
 * Tests engine::DataReportPacer against a clock that moves only when told to. The Entry helper
 * feeds an entry in 64 KiB pieces with set work before each piece, records every nonzero amount
 * Take returns and acknowledges it with Reported. The cases expect an entry's first and last piece
 * to be reported. Between them, gathered bytes go out once 15 ms of work have passed since the
 * last Reported.
 */
#include "engine/DataReportPacer.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

using engine::DataReportPacer;
using std::chrono::milliseconds;

constexpr std::size_t Piece = 64 * 1024;

// A clock that moves only when told to.
struct FakeClock {
    DataReportPacer::Clock::time_point now{};
    void Advance(milliseconds step) { now += step; }
};

class DataReportPacerTest : public testing::Test {
protected:
    FakeClock clock;
    // The pacer reads time only through this lambda; the 15 ms interval is what the worked cases
    // below are computed from.
    DataReportPacer pacer{[this] { return clock.now; }, milliseconds(15)};
    std::vector<std::uint64_t> reports;

    // Feeds an entry of `size` bytes in pieces, `work` of time passing before each piece, and
    // records the reports made.
    void Entry(std::uint64_t size, milliseconds work, std::size_t piece = Piece) {
        pacer.StartEntry(size);
        for (std::uint64_t left = size; left > 0;) {
            const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece));
            left -= count;
            clock.Advance(work);
            // Take returns the bytes due for a report, or zero while it gathers. Reported marks
            // when the report finished, and the next interval counts from there.
            if (std::uint64_t due = pacer.Take(count)) {
                reports.push_back(due);
                pacer.Reported();
            }
        }
    }
    std::uint64_t Total() const { return std::accumulate(reports.begin(), reports.end(), std::uint64_t{0}); }
};

TEST_F(DataReportPacerTest, ReportsAnEntrysFirstAndLastPieceAndEveryIntervalOfWorkBetween) {
    struct Case {
        const char* what;
        std::uint64_t size;
        milliseconds work; // before each piece
        std::vector<std::uint64_t> expected;
    };
    // Fast case traced: 10 * Piece + 5 bytes make eleven pieces. The first is reported, and the
    // other ten add only 10 ms, never 15. So everything after the first waits for the 5-byte last
    // piece, 9 * Piece + 5.
    const std::vector<Case> cases = {
        {"one piece: one report", 1000, milliseconds(0), {1000}},
        {"exactly one piece", Piece, milliseconds(40), {Piece}},
        {"fast work: first, then the rest at the end",
         10 * Piece + 5,
         milliseconds(1),
         {Piece, 9 * Piece + 5}},
        // 4 ms a piece: 15 ms of work since a report are reached four pieces after it.
        {"slow work: every fourth piece",
         12 * Piece,
         milliseconds(4),
         {Piece, 4 * Piece, 4 * Piece, 3 * Piece}},
        {"work slower than the interval: every piece", 3 * Piece, milliseconds(20), {Piece, Piece, Piece}},
    };
    for (const Case& c : cases) {
        reports.clear();
        Entry(c.size, c.work);
        EXPECT_EQ(reports, c.expected) << c.what;
        EXPECT_EQ(Total(), c.size) << c.what;
    }
}

TEST_F(DataReportPacerTest, TimeInsideTheCallbackIsNotWork) {
    pacer.StartEntry(4 * Piece);
    ASSERT_EQ(pacer.Take(Piece), Piece);
    clock.Advance(milliseconds(500)); // the caller repaints, or shows a box
    pacer.Reported();
    clock.Advance(milliseconds(10));
    EXPECT_EQ(pacer.Take(Piece), 0u) << "only 10 ms of work since the report returned";
    clock.Advance(milliseconds(5));
    EXPECT_EQ(pacer.Take(Piece), 2 * Piece) << "15 ms of work: the gathered bytes go out";
    pacer.Reported();
    EXPECT_EQ(pacer.Take(Piece), Piece) << "the last piece always goes out";
}

TEST_F(DataReportPacerTest, TheFirstPieceAfterAVolumeChangeIsReported) {
    pacer.StartEntry(6 * Piece);
    std::vector<std::uint64_t> due;
    for (int piece = 0; piece < 6; ++piece) {
        if (piece == 2 || piece == 3) pacer.VolumeChanged();
        due.push_back(pacer.Take(Piece));
        if (due.back() != 0) pacer.Reported();
    }
    // The clock never moves. Piece 1 waits and goes out with piece 2, the first after a volume
    // change. Piece 3 follows another change and goes out alone. Piece 4 waits for the last piece.
    EXPECT_EQ(due, (std::vector<std::uint64_t>{Piece, 0, 2 * Piece, Piece, 0, 2 * Piece}));
}

TEST_F(DataReportPacerTest, EveryEntryStartsAfreshEvenRightAfterAReport) {
    Entry(3 * Piece, milliseconds(0));
    Entry(Piece / 2, milliseconds(0));
    Entry(3 * Piece, milliseconds(0));
    // With no time passing, each report is an entry's first or last piece. The half-piece entry is
    // both at once and gives a single report.
    EXPECT_EQ(reports, (std::vector<std::uint64_t>{Piece, 2 * Piece, Piece / 2, Piece, 2 * Piece}));
}

TEST_F(DataReportPacerTest, AnEntryLeftUnfinishedLeavesNothingForTheNext) {
    pacer.StartEntry(10 * Piece);
    ASSERT_EQ(pacer.Take(Piece), Piece);
    pacer.Reported();
    EXPECT_EQ(pacer.Take(Piece), 0u);
    // Decoding failed or was stopped here; the next entry's counts are its own.
    Entry(2 * Piece, milliseconds(0));
    // reports holds only the second entry's first and last piece. The piece taken but never
    // reported in the abandoned entry is added to neither.
    EXPECT_EQ(reports, (std::vector<std::uint64_t>{Piece, Piece}));
}

} // namespace
