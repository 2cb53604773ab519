/*
 * Covers TChannel and TRGBChannel storage and state. This includes four-byte row alignment,
 * bottom-up addressing, when SetSize keeps content, which actions fire OnChange, what Assign
 * copies, and how DoWrite compares a channel with an ancestor. LevelAt is checked for reads
 * outside the channel, and the surface for its error when empty and for a canvas that shares its
 * pixels.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/Channels.h"
#include "graphics/ChannelFixtures.h"

using namespace graphics;
using namespace fixtures;

// Rounds up to a multiple of 4; 0 stays 0.
TEST(Channel, DWordAlign) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 4}, {3, 4}, {4, 4}, {5, 8}, {79, 80}, {237, 240}};
    for (auto [n, aligned] : cases) EXPECT_EQ(DWordAlign(n), aligned) << n;
}

// A 5 x 3 surface uses 15 bytes per row, padded to 16, for 48 bytes in all. Exclusive row 1 (top
// row 0) is memory row 2 at offset 32. Exclusive row 3 is memory row 0, and column 2 is 2 * 3 = 6
// bytes in.
TEST(Channel, StorageIsBottomUpAndPixelAddressTakesTheExclusiveRow) {
    TRGBChannel surface;
    surface.SetSize({5, 3});
    surface.SetActive(true);
    EXPECT_EQ(surface.Stride(), 16);
    EXPECT_EQ(surface.DataSize(), 48);
    // Top-down row 0 is the last row in memory.
    EXPECT_EQ(surface.PixelAddress(0, 1), surface.Bits() + 2 * 16);
    EXPECT_EQ(surface.PixelAddress(2, 3), surface.Bits() + 6);
    TChannel c(true);
    c.SetSize({6, 2});
    c.SetActive(true);
    EXPECT_EQ(c.Stride(), 8);
    // Height 2: exclusive row 1 is the top row, stored second, at offset 8 plus column 1.
    EXPECT_EQ(c.PixelAddress(1, 1), c.Bits() + 8 + 1);
}

// An unchanged size keeps the pixels and fires nothing. A new size on an active channel drops the
// content, firing once, and comes back zeroed and active.
TEST(Channel, SetSizeKeepsOrResetsContent) {
    auto c = MakeChannel(true, 4, 3, 9);
    int changes = 0;
    c->OnChange = [&](TChannel&) { ++changes; };
    c->SetSize({4, 3});
    EXPECT_EQ(c->LevelAt({3, 2}), 9);
    EXPECT_EQ(changes, 0);
    c->SetSize({5, 3});
    EXPECT_TRUE(c->Active());
    EXPECT_EQ(c->LevelAt({3, 2}), 0);
    EXPECT_EQ(changes, 1);
    // An inactive channel only changes size.
    c->SetActive(false);
    c->SetSize({7, 8});
    EXPECT_FALSE(c->Active());
    EXPECT_EQ(c->Width(), 7);
    EXPECT_EQ(c->Height(), 8);
    EXPECT_EQ(changes, 2);
}

// OnChange fires when active content is dropped and when content is read in, but not on bare
// activation. Assigning into an active target therefore counts 2: the release, then the read.
TEST(Channel, OnChangeFiresAtReleasesReadsAndAssigns) {
    auto source = MakeChannel(false, 2, 2, 1);
    struct Case {
        const char* name;
        bool startActive;
        void (*action)(TChannel&, const TChannel&);
        int changes;
    };
    const Case cases[] = {
        {"activate", false, [](TChannel& c, const TChannel&) { c.SetActive(true); }, 0},
        {"deactivate", true, [](TChannel& c, const TChannel&) { c.SetActive(false); }, 1},
        {"deactivate inactive", false, [](TChannel& c, const TChannel&) { c.SetActive(false); }, 0},
        {"assign active into active", true, [](TChannel& c, const TChannel& s) { c.Assign(&s); }, 2},
        {"assign active into inactive", false, [](TChannel& c, const TChannel& s) { c.Assign(&s); }, 1},
        {"assign null into active", true, [](TChannel& c, const TChannel&) { c.Assign(nullptr); }, 1},
        {"assign null into inactive", false, [](TChannel& c, const TChannel&) { c.Assign(nullptr); }, 0},
    };
    for (const Case& c : cases) {
        TChannel target(true);
        target.SetSize({3, 3});
        target.SetActive(c.startActive);
        int changes = 0;
        target.OnChange = [&](TChannel&) { ++changes; };
        c.action(target, *source);
        EXPECT_EQ(changes, c.changes) << c.name;
    }
}

// Leaving scope releases the active content, which fires the handler once.
TEST(Channel, DestroyingAnActiveChannelFiresOnce) {
    int changes = 0;
    {
        auto c = MakeChannel(true, 2, 2, 0);
        c->OnChange = [&](TChannel&) { ++changes; };
    }
    EXPECT_EQ(changes, 1);
}

// Size, levels and palette are copied, while the target keeps its own grayscale flag. An inactive
// source or a surface of another kind leaves the target inactive.
TEST(Channel, AssignCopiesContentButNeverTheMode) {
    auto picture = MakeChannel(false, 5, 3, 42);
    SetPaletteEntry(*picture, 42, 1, 2, 3);
    TChannel level(true);
    level.Assign(picture.get());
    ASSERT_TRUE(level.Active());
    EXPECT_TRUE(level.Grayscale());
    EXPECT_EQ(level.Width(), 5);
    EXPECT_EQ(level.Height(), 3);
    EXPECT_EQ(level.LevelAt({4, 2}), 42);
    EXPECT_EQ(std::memcmp(level.Palette(), picture->Palette(), 1024), 0);

    TChannel inactive(false);
    level.Assign(&inactive);
    EXPECT_FALSE(level.Active());
    auto filled = MakeChannel(true, 2, 2, 1);
    TRGBChannel surface;
    filled->Assign(&surface);
    EXPECT_FALSE(filled->Active());
    // Assigning a channel to itself empties it: it is released before it is read.
    auto self = MakeChannel(true, 2, 2, 1);
    self->Assign(self.get());
    EXPECT_FALSE(self->Active());
}

// DoWrite is true when the channel differs from its ancestor in size, any pixel, any palette entry
// (the last one included) or activity.
TEST(Channel, DoWriteAgainstAncestors) {
    auto base = [] {
        auto c = MakeChannel(false, 4, 3, 7);
        SetPaletteEntry(*c, 255, 10, 20, 30);
        return c;
    };
    struct Case {
        const char* name;
        void (*edit)(TChannel&);
        bool written;
    };
    const Case cases[] = {
        {"identical", [](TChannel&) {}, false},
        {"last palette entry differs", [](TChannel& c) { SetPaletteEntry(c, 255, 10, 20, 31); }, true},
        {"height differs", [](TChannel& c) { c.SetSize({4, 4}); }, true},
        {"one pixel differs", [](TChannel& c) { SetLevel(c, 3, 2, 8); }, true},
        {"inactive", [](TChannel& c) { c.SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        auto channel = base();
        auto ancestor = base();
        c.edit(*channel);
        EXPECT_EQ(channel->DoWrite(ancestor.get()), c.written) << c.name;
    }
    // Without an ancestor, or with one of another kind, only Active counts.
    auto active = base();
    TChannel inactive(false);
    TRGBChannel surface;
    EXPECT_TRUE(active->DoWrite(nullptr));
    EXPECT_TRUE(active->DoWrite(&surface));
    EXPECT_FALSE(inactive.DoWrite(nullptr));
    EXPECT_FALSE(inactive.DoWrite(&surface));
    // Two inactive channels of the same size and mode are equal; a different mode is not.
    TChannel otherInactive(false), levelInactive(true);
    EXPECT_FALSE(inactive.DoWrite(&otherInactive));
    EXPECT_TRUE(inactive.DoWrite(&levelInactive));
    // Level channels do not compare palettes.
    auto level = MakeChannel(true, 2, 2, 5), levelAncestor = MakeChannel(true, 2, 2, 5);
    SetPaletteEntry(*level, 0, 1, 1, 1);
    EXPECT_FALSE(level->DoWrite(levelAncestor.get()));
}

// Each point lies just past one edge of the 3 x 2 channel. Those reads, and reads from an inactive
// channel, yield a value that tests false.
TEST(Channel, LevelAtNeverReadsOutside) {
    auto c = MakeChannel(true, 3, 2, 200);
    SetLevel(*c, 0, 0, 1);
    EXPECT_EQ(c->LevelAt({0, 0}), 1);
    EXPECT_EQ(c->LevelAt({2, 1}), 200);
    for (TPoint p : {TPoint{-1, 0}, TPoint{0, -1}, TPoint{3, 0}, TPoint{0, 2}}) EXPECT_FALSE(c->LevelAt(p));
    c->SetActive(false);
    EXPECT_FALSE(c->LevelAt({0, 0}));
}

// A surface with zero width cannot be activated. The error carries SCreateDIBSection, and the
// surface stays inactive with no canvas.
TEST(RGBChannel, RefusesAnEmptySurface) {
    TRGBChannel surface;
    surface.SetSize({0, 10});
    try {
        surface.SetActive(true);
        ADD_FAILURE() << "no error";
    } catch (const EChannelError& e) {
        EXPECT_STREQ(e.what(), SCreateDIBSection);
    }
    EXPECT_FALSE(surface.Active());
    EXPECT_EQ(surface.Canvas(), nullptr);
}

// Red fills as bytes 0, 0, 255 in memory. Shading with 64 then halves 255 to 127, and the canvas
// reads that back as RGB(127, 0, 0), so both work on one buffer.
TEST(RGBChannel, CanvasAndKernelsShareThePixels) {
    auto surface = MakeSurface(6, 4, 0);
    ASSERT_NE(surface->Canvas(), nullptr);
    surface->Canvas()->Brush().Color = toolkit::clRed;
    surface->Canvas()->FillRect({1, 1, 3, 2});
    EXPECT_EQ(PixelOf(*surface, 1, 1), (TBytes{0, 0, 255}));
    // Shading after the fill sees the fill, and the canvas sees the shading.
    auto light = MakeChannel(true, 6, 4, 64);
    surface->DrawShade(surface->GetBounds(), {0, 0}, *light);
    EXPECT_EQ(PixelOf(*surface, 2, 1), (TBytes{0, 0, 127}));
    EXPECT_EQ(surface->Canvas()->GetPixel({2, 1}), toolkit::RGB(127, 0, 0));
    // A new size gives a new canvas.
    surface->SetSize({7, 4});
    EXPECT_EQ(surface->Canvas()->Width(), 7);
}
