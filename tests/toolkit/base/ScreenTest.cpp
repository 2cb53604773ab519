/*
 * Checks that the application's Screen passes a cursor to the headless back end only when it
 * differs from the current one. It also checks that TScreenCursorScope restores the previous
 * cursor in nesting order and during exception unwinding, and that a scope still works once the
 * application and its Screen are gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ToolkitFixture.h"
#include "toolkit/base/Screen.h"
#include "toolkit/base/ScreenCursorScope.h"

namespace toolkit::testing {
namespace {

using Cursors = std::vector<TCursor>;

TEST_F(ToolkitTest, ScreenCursorReachesTheBackEndOnlyWhenItChanges) {
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    Screen->SetCursor(crHourGlass);
    Screen->SetCursor(crHourGlass);
    Screen->SetCursor(crDefault);
    // The repeated crHourGlass adds no entry.
    EXPECT_EQ(Headless->CursorHistory(), (Cursors{crHourGlass, crDefault}));
    EXPECT_EQ(Headless->ShownCursor(), crDefault);
}

TEST_F(ToolkitTest, CursorScopesPutBackWhatWasShownInNestingOrderAndOnAnException) {
    Screen->SetCursor(crArrow);
    try {
        TScreenCursorScope outer(crHourGlass);
        {
            TScreenCursorScope inner(crAppStart);
            EXPECT_EQ(Headless->ShownCursor(), crAppStart);
        }
        EXPECT_EQ(Headless->ShownCursor(), crHourGlass);
        throw std::runtime_error("fails while busy");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Screen->Cursor(), crArrow);
    // crArrow comes first because it differed from crDefault; each scope adds one entry when it
    // starts and one when it ends.
    EXPECT_EQ(Headless->CursorHistory(), (Cursors{crArrow, crHourGlass, crAppStart, crHourGlass, crArrow}));
}

TEST_F(ToolkitTest, TheScreenGoesWithItsApplicationAndAScopeOutlivingItDoesNoHarm) {
    {
        TScreenCursorScope busy(crHourGlass);
        // Destroying the application clears Screen while the scope still lives, so the scope's
        // destructor runs without a screen.
        App.reset();
        EXPECT_EQ(Screen, nullptr);
    }
    TScreenCursorScope withoutScreen(crHourGlass);
    EXPECT_EQ(Screen, nullptr);
}

} // namespace
} // namespace toolkit::testing
