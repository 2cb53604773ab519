/*
 * Tests JPEG decoding, the stored-data format of the picture container, bitmap storage and loading
 * by file name. Every JPEG is built in memory from a colour ramp, so the expected colours and
 * sizes are known. TJPEGImage reads only the header in LoadFromBytes and decodes later, when the
 * image is drawn or DIBNeeded is called, so some damaged files load and throw only at decode time.
 * PictureData builds the layout that TPicture::ReadData reads and WriteData writes. Several tests
 * check that a failed load leaves the earlier state in place.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "CanvasSurface.h"
#include "support/EncodeJpeg.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/JPEGImage.h"
#include "toolkit/canvas/Picture.h"

using namespace toolkit;

namespace {

// A JPEG file of a smooth colour ramp: red grows to the right, green downward.
std::vector<uint8_t> MakeJpeg(int width, int height, bool progressive) {
    // Integer division keeps each channel in 0..254. For a 64-pixel width, x = 2 gives 255*2/64 =
    // 7 and x = 61 gives 243, the values the colour test relies on.
    const auto ramp = [width, height](int x, int y) {
        return std::array<uint8_t, 3>{static_cast<uint8_t>(255 * x / width),
                                      static_cast<uint8_t>(255 * y / height), 60};
    };
    return support::EncodeJpeg(width, height, ramp, {.Quality = 90, .Progressive = progressive});
}

// Lays out stored picture data: a one-byte class-name length, the name's bytes, the payload size
// as four bytes lowest first, then the payload. For "TJPEGImage" the count starts at byte 11,
// because 1 + 10 bytes come before it. A name longer than 255 characters would wrap its length
// byte.
std::vector<uint8_t> PictureData(const std::string& className, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> data;
    data.reserve(1 + className.size() + 4 + payload.size());
    data.push_back(static_cast<uint8_t>(className.size()));
    for (char c : className) data.push_back(static_cast<uint8_t>(c));
    // Shifting by 0, 8, 16 and 24 bits writes the count little-endian, so a 300-byte payload gives
    // 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(payload.size() >> (8 * i)));
    data.insert(data.end(), payload.begin(), payload.end());
    return data;
}

} // namespace

TEST(JPEGImage, SizesAtTheFourScalesRoundUp) {
    struct Case {
        int width, height;
        TPoint sizes[4];
    };
    // Each scale halves the previous side and rounds up. 577 gives 289, 145 and 73 (577/8 =
    // 72.125), and a side of 3 never drops below 1.
    const Case cases[] = {
        {576, 504, {{576, 504}, {288, 252}, {144, 126}, {72, 63}}},
        {577, 505, {{577, 505}, {289, 253}, {145, 127}, {73, 64}}},
        {9, 3, {{9, 3}, {5, 2}, {3, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        TJPEGImage image;
        image.LoadFromBytes(MakeJpeg(c.width, c.height, true));
        // The scale enum values serve as indices 0 to 3 into sizes, so jsFullSize through jsEighth
        // must stay in that order.
        for (int scale = jsFullSize; scale <= jsEighth; ++scale) {
            image.SetScale(static_cast<TJPEGScale>(scale));
            EXPECT_EQ((TPoint{image.Width(), image.Height()}), c.sizes[scale]) << c.width << " scale " << scale;
            // Both the reported size and the decoded buffer are checked, so the header arithmetic
            // and the decoder's output must agree at every scale.
            const TPixelBuffer pixels = image.Pixels();
            EXPECT_EQ((TPoint{pixels.Width, pixels.Height}), c.sizes[scale]);
        }
    }
}

TEST(JPEGImage, DecodesColoursIntoPixelOrderTopDown) {
    // Runs the same checks on a baseline and a progressive encoding of one picture.
    for (bool progressive : {false, true}) {
        TJPEGImage image;
        image.LoadFromBytes(MakeJpeg(64, 48, progressive));
        TCanvasSurface s(64, 48);
        s.Canvas.Draw(0, 0, image);
        // Red rises to the right, green downward, blue stays 60.
        const TPixel topLeft = s.At(2, 2), bottomRight = s.At(61, 45);
        // The ramp gives red 7 and green 10 at (2, 2), and red 243 and green 239 at (61, 45), so
        // the bounds leave room for compression error. A bottom-up row order would swap the green
        // results.
        EXPECT_LT(topLeft.Red, 30);
        EXPECT_GT(bottomRight.Red, 220);
        EXPECT_LT(topLeft.Green, 30);
        EXPECT_GT(bottomRight.Green, 220);
        EXPECT_NEAR(topLeft.Blue, 60, 12);
        // A complete file must decode without any warning, unlike the truncated one below.
        EXPECT_EQ(image.WarningCount(), 0);
    }
}

TEST(JPEGImage, ScaleChangeDropsPixelsAndRaisesOnChange) {
    TJPEGImage image;
    int changes = 0;
    image.OnChange = [&](TGraphic&) { ++changes; };
    image.LoadFromBytes(MakeJpeg(40, 40, false));
    // Loading raises OnChange once. Setting the scale the image already has raises nothing, and a
    // real change raises it again, giving a width of 40 / 4 = 10.
    EXPECT_EQ(changes, 1);
    image.SetScale(jsFullSize);
    EXPECT_EQ(changes, 1);
    image.SetScale(jsQuarter);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(image.Width(), 10);
}

// A progressive file that ends inside a scan's coded data decodes: the scans before it give a
// coarser picture of the full size, and the decoder's warning is counted. A file that ends inside a
// scan header, or inside the file header, is damaged and raises.
TEST(JPEGImage, TruncatedProgressiveDecodesWithWarnings) {
    const std::vector<uint8_t> whole = MakeJpeg(64, 48, true);
    std::vector<size_t> scans;
    // Each FF DA pair marks the start of a scan header. At least seven are needed so that scans[6]
    // exists.
    for (size_t i = 0; i + 1 < whole.size(); ++i)
        if (whole[i] == 0xFF && whole[i + 1] == 0xDA) scans.push_back(i);
    ASSERT_GT(scans.size(), 6u);

    // Cutting halfway between the sixth and seventh scan starts ends the file inside the sixth
    // scan, so five whole scans remain.
    std::vector<uint8_t> inData(whole.begin(), whole.begin() + static_cast<ptrdiff_t>((scans[5] + scans[6]) / 2));
    TJPEGImage image;
    image.LoadFromBytes(inData);
    EXPECT_EQ(image.Width(), 64);
    TCanvasSurface s(64, 48);
    s.Canvas.Draw(0, 0, image);
    EXPECT_GT(image.WarningCount(), 0);
    // These bounds are looser than the complete decode (180 and 70 against 220 and 30) because the
    // earlier scans carry only a coarser picture.
    EXPECT_GT(s.At(61, 45).Red, 180);
    EXPECT_LT(s.At(2, 2).Red, 70);

    // A scan header runs past its first six bytes, so this cut stops inside it. The load still
    // succeeds because only the file header is read, and the failure shows when DIBNeeded decodes.
    std::vector<uint8_t> inScanHeader(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(scans[5] + 6));
    TJPEGImage cutHeader;
    cutHeader.LoadFromBytes(inScanHeader);
    EXPECT_THROW(cutHeader.DIBNeeded(), EInvalidGraphic);

    std::vector<uint8_t> inFileHeader(whole.begin(), whole.begin() + 100);
    TJPEGImage broken;
    // Cut inside the file header, the load itself throws, and with nothing loaded before, the
    // width stays 0.
    EXPECT_THROW(broken.LoadFromBytes(inFileHeader), EInvalidGraphic);
    EXPECT_EQ(broken.Width(), 0);
}

TEST(JPEGImage, DamagedDataRaisesAndKeepsThePreviousPicture) {
    std::vector<uint8_t> good = MakeJpeg(16, 8, false);
    std::vector<uint8_t> badPrecision = good;
    // The frame header (FF C0) carries the sample precision right after its length.
    for (size_t i = 0; i + 4 < badPrecision.size(); ++i)
        if (badPrecision[i] == 0xFF && badPrecision[i + 1] == 0xC0) {
            // The precision byte sits after the marker and the two-byte length, at offset 4. The
            // value 13 is one the decoder must refuse.
            badPrecision[i + 4] = 13;
            break;
        }
    // The cases are bytes with no start-of-image marker, a start marker with nothing after it, and
    // the bad precision.
    const std::vector<uint8_t> cases[] = {
        {1, 2, 3, 4, 5},
        {0xFF, 0xD8},
        badPrecision,
    };
    for (const auto& bytes : cases) {
        TJPEGImage image;
        image.LoadFromBytes(good);
        EXPECT_THROW(image.LoadFromBytes(bytes), EInvalidGraphic);
        // Each failure must leave in place the 16 by 8 picture loaded just before.
        EXPECT_EQ(image.Width(), 16);
    }
}

// The frame header's stored size patched to a larger one (the coded data stays small).
std::vector<uint8_t> WithStoredSize(std::vector<uint8_t> bytes, uint16_t width, uint16_t height) {
    // Baseline (C0) and progressive (C2) frame headers hold, after the marker, a two-byte length
    // and the precision byte, then height and width as big-endian pairs at offsets 5 to 8. The
    // loop bound keeps offset 8 in range, and only the first frame header is changed.
    for (size_t i = 0; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            bytes[i + 5] = static_cast<uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<uint8_t>(height);
            bytes[i + 7] = static_cast<uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    return bytes;
}

TEST(JPEGImage, HugeDeclaredSizesAreRefusedNotAllocated) {
    TJPEGImage huge;
    // A side of 60000 is refused while the header is read, before any buffer for it exists.
    EXPECT_THROW(huge.LoadFromBytes(WithStoredSize(MakeJpeg(16, 16, true), 60000, 60000)), EInvalidGraphic);
    EXPECT_EQ(huge.Width(), 0);
    // Within the side limit, but a progressive decoding would hold far more coefficients than the
    // decoder may use: the header reads, the decoding raises.
    TJPEGImage large;
    large.LoadFromBytes(WithStoredSize(MakeJpeg(16, 16, true), 16000, 16000));
    large.SetScale(jsEighth);
    // A side of 16000 passes the header check, and at eighth scale the width reads 16000 / 8 =
    // 2000. The throw comes only from decoding.
    EXPECT_EQ(large.Width(), 2000);
    EXPECT_THROW(large.DIBNeeded(), EInvalidGraphic);
}

TEST(Picture, StoredDataRoundTripsAndDraws) {
    const std::vector<uint8_t> jpeg = MakeJpeg(30, 20, true);
    const std::vector<uint8_t> data = PictureData("TJPEGImage", jpeg);
    // The layout is 1 name-length byte plus 10 name bytes, then the 4-byte count.
    ASSERT_EQ(data.size(), 11 + 4 + jpeg.size());
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TPicture&) { ++changes; };
    TByteReader reader(data);
    picture.ReadData(reader);
    EXPECT_EQ(changes, 1);
    // ReadData must consume exactly the stored bytes and leave none for whatever follows in the
    // stream.
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(picture.Width(), 30);
    EXPECT_EQ(picture.Height(), 20);
    TByteWriter writer;
    picture.WriteData(writer);
    EXPECT_EQ(writer.Bytes(), data);

    // A scale change on the held graphic reaches the picture's OnChange.
    dynamic_cast<TJPEGImage&>(*picture.Graphic()).SetScale(jsHalf);
    EXPECT_EQ(changes, 2);
    // The held image now reports half size: 30 / 2 = 15.
    EXPECT_EQ(picture.Width(), 15);

    TPicture copy;
    copy.Assign(&picture);
    EXPECT_EQ(copy.Width(), 15);
    // The copy keeps the half scale. DoWrite reports false against the picture it copies and true
    // when there is nothing to compare with.
    EXPECT_FALSE(copy.DoWrite(&picture));
    EXPECT_TRUE(copy.DoWrite(nullptr));
    TCanvasSurface s(40, 40);
    s.Canvas.Brush().Color = clWhite;
    s.Canvas.FillRect({0, 0, 40, 40});
    s.Canvas.StretchDraw({0, 0, 40, 10}, *copy.Graphic());
    // TRect's bottom edge is exclusive, so the 40 by 10 target fills rows 0 to 9, and row 10 must
    // stay white.
    EXPECT_NE(s.At(39, 9), (TPixel{255, 255, 255}));
    EXPECT_EQ(s.At(39, 10), (TPixel{255, 255, 255}));
    // Assigning nothing empties the picture: no graphic and zero size.
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Graphic(), nullptr);
    EXPECT_EQ(copy.Width(), 0);
}

TEST(Picture, RefusedStoredData) {
    const std::vector<uint8_t> jpeg = MakeJpeg(8, 8, false);
    std::vector<uint8_t> countTooLarge = PictureData("TJPEGImage", jpeg);
    // Byte 11 is the lowest byte of the count, just after the name length and the ten name bytes.
    countTooLarge[11] = 0xFF;
    std::vector<uint8_t> cut = PictureData("TJPEGImage", jpeg);
    cut.resize(cut.size() - 10);
    // The refused inputs are an unknown class name, a count altered at byte 11, a payload ten
    // bytes short, a name length of 10 with only two name bytes present, and no data at all. Each
    // must leave no graphic behind.
    const std::vector<uint8_t> cases[] = {
        PictureData("TMetafile", jpeg),
        countTooLarge,
        cut,
        {10, 'T', 'J'},
        {},
    };
    for (const auto& data : cases) {
        TPicture picture;
        TByteReader reader(data);
        EXPECT_THROW(picture.ReadData(reader), std::runtime_error);
        EXPECT_EQ(picture.Graphic(), nullptr);
    }
    // An empty class name is an empty picture.
    TPicture empty;
    const std::vector<uint8_t> none{0};
    TByteReader reader(none);
    empty.ReadData(reader);
    EXPECT_EQ(empty.Graphic(), nullptr);
}

TEST(Bitmap, EmptyAndStoredBitmaps) {
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Canvas(), nullptr);
    TByteWriter emptyData;
    bitmap.WriteData(emptyData);
    // An empty bitmap has no canvas and stores four zero bytes.
    EXPECT_EQ(emptyData.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));

    bitmap.SetSize(3, 2);
    bitmap.Canvas()->Brush().Color = clRed;
    // Right and bottom edges are exclusive, so only pixel (1, 0) turns red. Pixel (1, 1) keeps the
    // black a new bitmap starts with.
    bitmap.Canvas()->FillRect({1, 0, 2, 1});
    TByteWriter data;
    bitmap.WriteData(data);
    TBitmap copy;
    TByteReader reader(data.Bytes());
    copy.ReadData(reader);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Canvas()->GetPixel({1, 0}), clRed);
    EXPECT_EQ(copy.Canvas()->GetPixel({1, 1}), clBlack);

    std::vector<uint8_t> truncated = data.Bytes();
    truncated.resize(truncated.size() - 1);
    truncated[0] -= 1;
    TBitmap refused;
    TByteReader cut(truncated);
    EXPECT_THROW(refused.ReadData(cut), EInvalidGraphic);
}

TEST(Picture, LoadFromFileChoosesTheKindByExtension) {
    // The files are written under the build folder, so no fixed path is needed, and the folder is
    // removed at the end.
    const auto folder = std::filesystem::path(KUV_BINARY_DIR) / "picture-test";
    std::filesystem::create_directories(folder);
    const std::vector<uint8_t> jpeg = MakeJpeg(12, 6, false);
    // All three files hold the same JPEG bytes, so only the extension decides the outcome. The
    // .jpg and the upper-case .JPEG load, and .txt is refused.
    for (const char* name : {"a.jpg", "b.JPEG", "c.txt"}) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
    TPicture picture;
    picture.LoadFromFile((folder / "a.jpg").string());
    EXPECT_EQ(picture.Graphic()->ClassName(), "TJPEGImage");
    picture.LoadFromFile((folder / "b.JPEG").string());
    EXPECT_EQ(picture.Width(), 12);
    EXPECT_THROW(picture.LoadFromFile((folder / "c.txt").string()), EInvalidGraphic);
    // A missing file raises the same EInvalidGraphic as a refused extension.
    EXPECT_THROW(picture.LoadFromFile((folder / "missing.jpg").string()), EInvalidGraphic);
    std::filesystem::remove_all(folder);
}
