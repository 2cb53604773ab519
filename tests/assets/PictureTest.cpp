// The skin, the farewell and the slide pictures: progressive JPEGs of their sizes, wrapped as
// stored pictures where a window holds them, and the skin cut to its outline.

#include "assets/AssetReader.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The expected pixel size of one committed JPEG.
struct JpegCase {
    const char* file;
    int width, height;
};

constexpr JpegCase Pictures[] = {
    {"skin/skin.jpg", 576, 504},    {"skin/farewell.jpg", 410, 300}, {"release/KUV1.jpg", 410, 300},
    {"release/KUV2.jpg", 410, 300}, {"release/KUV3.jpg", 410, 300},
};

// Makes googletest name a failing case by its file.
void PrintTo(const JpegCase& picture, std::ostream* out) {
    *out << picture.file;
}

class AssetPicture : public testing::TestWithParam<JpegCase> {};

TEST_P(AssetPicture, IsAProgressiveJpegOfItsSize) {
    const assets::DecodedJpeg picture = assets::DecodeJpeg(assets::ReadResource(GetParam().file));
    EXPECT_EQ(picture.width, GetParam().width);
    EXPECT_EQ(picture.height, GetParam().height);
    // The flag comes from DecodeJpeg and tells whether the file is progressive rather than
    // baseline.
    EXPECT_TRUE(picture.progressive);
}

INSTANTIATE_TEST_SUITE_P(AllPictures, AssetPicture, testing::ValuesIn(Pictures),
                         [](const auto& info) { return assets::TestName(info.param.file); });

// A stored picture adds exactly 15 bytes of class name and count to the JPEG. The span that
// JpegOfPictureData returns must match the separate JPEG file byte for byte, so the window picture
// and the loose file cannot drift apart.
TEST(StoredPictureAsset, WrapsTheJpegFilesExactly) {
    struct Wrap {
        const char* data;
        const char* jpeg;
    };
    for (const Wrap& wrap : {Wrap{"skin/MainPic.Image.Data.bin", "skin/skin.jpg"},
                             Wrap{"skin/Slide4.Slide.Picture.Data.bin", "skin/farewell.jpg"}}) {
        const std::vector<uint8_t> data = assets::ReadResource(wrap.data);
        const std::vector<uint8_t> jpeg = assets::ReadResource(wrap.jpeg);
        const std::span<const uint8_t> inside = assets::JpegOfPictureData(data);
        EXPECT_EQ(data.size(), jpeg.size() + 15) << wrap.data;
        EXPECT_TRUE(std::equal(inside.begin(), inside.end(), jpeg.begin(), jpeg.end())) << wrap.data;
    }
}

// Writing 'X' at byte 1 changes the leading class-name area, and that must be refused. Dropping
// the last byte leaves fewer bytes than the stored count promises, and that must throw too.
TEST(StoredPictureAsset, RefusesAnotherClassOrAWrongCount) {
    std::vector<uint8_t> data = assets::ReadResource("skin/MainPic.Image.Data.bin");
    std::vector<uint8_t> renamed = data;
    renamed[1] = 'X';
    EXPECT_THROW(assets::JpegOfPictureData(renamed), std::runtime_error);
    data.pop_back();
    EXPECT_THROW(assets::JpegOfPictureData(data), std::runtime_error);
}

// Sum of absolute channel differences between two RGB pixels, from 0 for equal colours up to 765.
int ColourDistance(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Outside the window's shape the skin is its background colour; inside, the housing shows.
TEST(SkinPicture, IsBackgroundOutsideTheOutlineAndHousingInside) {
    const assets::DecodedJpeg skin = assets::DecodeJpeg(assets::ReadResource("skin/skin.jpg"));
    const assets::Region outline =
        assets::ParseRegionData(assets::ReadResource("skin/MainRegion.Mask.Data.bin"));
    // The near-black colour that every pixel outside the outline should have.
    const uint8_t background[3] = {8, 9, 11};
    int worstOutside = 0;
    long sumOutside = 0, outside = 0;
    for (int y = 0; y < skin.height; ++y)
        for (int x = 0; x < skin.width; ++x)
            if (!outline.Contains(x, y)) {
                const int distance =
                    ColourDistance(&skin.rgb[(static_cast<size_t>(y) * skin.width + x) * 3], background);
                worstOutside = std::max(worstOutside, distance);
                sumOutside += distance;
                ++outside;
            }
    // Integer mean over all pixels outside the region: at most 2 means the background is flat. The
    // separate worst-case limit of 48 tolerates JPEG ringing next to the outline.
    EXPECT_LE(sumOutside / outside, 2);
    EXPECT_LE(worstOutside, 48) << "beyond the compression's ringing at the edge";
    struct Point {
        int x, y;
    };
    for (const Point p :
         {Point{30, 250}, Point{555, 300}, Point{380, 470}, Point{100, 140}, Point{300, 60}}) {
        const uint8_t* pixel = &skin.rgb[(static_cast<size_t>(p.y) * skin.width + p.x) * 3];
        EXPECT_GE(pixel[0] + pixel[1] + pixel[2], 150) << "housing at " << p.x << ", " << p.y;
    }
}

// Mean absolute per-byte difference, from 0 to 255, read over a's bytes, so b must be at least as
// large; here all three slides are 410 × 300.
double MeanDifference(const assets::DecodedJpeg& a, const assets::DecodedJpeg& b) {
    long sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
    return static_cast<double>(sum) / a.rgb.size();
}

TEST(SlidePictures, DifferFromEachOther) {
    const assets::DecodedJpeg slides[] = {assets::DecodeJpeg(assets::ReadResource("release/KUV1.jpg")),
                                          assets::DecodeJpeg(assets::ReadResource("release/KUV2.jpg")),
                                          assets::DecodeJpeg(assets::ReadResource("release/KUV3.jpg"))};
    // Every pair is compared, so no two slides can be near copies of each other.
    EXPECT_GT(MeanDifference(slides[0], slides[1]), 30);
    EXPECT_GT(MeanDifference(slides[1], slides[2]), 30);
    EXPECT_GT(MeanDifference(slides[0], slides[2]), 30);
}

} // namespace
