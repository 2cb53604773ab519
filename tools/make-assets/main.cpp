// make-assets: draws the installer's skin, glyphs, window shapes, pictures and demo release
// files, and writes them into a resources folder. Every asset comes from code with fixed seeds,
// so running it again reproduces the committed files byte for byte.
//
//   make-assets <resources-folder> [--preview <folder>]
//
// With --preview it also writes PNG views of the skin (shaped, and with its keys lit) to look at.

#include "BitmapFile.h"
#include "ChannelStream.h"
#include "DemoModule.h"
#include "IconFile.h"
#include "JpegWriter.h"
#include "MedianCut.h"
#include "PictureStream.h"
#include "PngWriter.h"
#include "RegionStream.h"
#include "SkinArt.h"
#include "SlideArt.h"
#include "SmallArt.h"
#include "Typeface.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int SkinQuality = 92;
constexpr int SlideQuality = 88;

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

void WriteText(const fs::path& path, std::string_view text) {
    WriteFile(path, {text.begin(), text.end()});
}

// RGBA view of a raster: alpha 0 where the mask is 0 (or everywhere when no mask is given).
std::vector<uint8_t> Rgba(const Image8& image, const std::vector<uint8_t>* mask) {
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height; ++i) {
        rgba.insert(rgba.end(), {image.rgb[i * 3], image.rgb[i * 3 + 1], image.rgb[i * 3 + 2]});
        rgba.push_back(mask && !(*mask)[i] ? 0 : 255);
    }
    return rgba;
}

// The skin picture, as a JPEG file and as the image layer's stored picture.
void WriteSkin(const fs::path& skinDir, const skin::SkinArt& art) {
    const std::vector<uint8_t> jpeg =
        EncodeProgressiveJpeg(art.Paint(skin::KeyLight::Off).ToImage8(), SkinQuality, ChromaSampling::Full);
    WriteFile(skinDir / "skin.jpg", jpeg);
    WriteFile(skinDir / "MainPic.Image.Data.bin", EncodeJpegPicture(jpeg));
}

// The three keys as they look lit, cut from the lit skin: at full level a glyph replaces its
// rectangle of the skin, and its border pixels equal the unlit skin's, so only the key changes.
void WriteButtonGlyphs(const fs::path& skinDir, const skin::SkinArt& art) {
    const Raster lit = art.Paint(skin::KeyLight::On);
    for (const skin::ButtonSpot& spot : skin::Buttons) {
        const Image8 glyph = lit.Crop(spot.left, spot.top, spot.width, spot.height).ToImage8();
        WriteFile(skinDir / (std::string(spot.name) + ".Glyph.Data.bin"),
                  EncodePaletteChannel(QuantizeMedianCut(glyph, 256)));
    }
}

// The window's shape from the housing's outline, and Main2's from the screen.
void WriteRegions(const fs::path& skinDir, const skin::SkinArt& art) {
    WriteFile(skinDir / "MainRegion.Mask.Data.bin",
              EncodeRegionData(BandsFromMask(art.OutlineMask(), skin::Width, skin::Height)));
    WriteFile(skinDir / "Region2.Mask.Data.bin",
              EncodeRegionData(BandsFromMask(art.ScreenMask(), skin::Width, skin::Height)));
}

// The farewell slide's picture, as a JPEG file and as its image control's stored picture.
void WriteFarewell(const fs::path& skinDir, const Typeface& bold) {
    const std::vector<uint8_t> jpeg =
        EncodeProgressiveJpeg(slides::Farewell(bold).ToImage8(), SlideQuality, ChromaSampling::Half);
    WriteFile(skinDir / "farewell.jpg", jpeg);
    WriteFile(skinDir / "Slide4.Slide.Picture.Data.bin", EncodeJpegPicture(jpeg));
}

void WriteBrowseGlyph(const fs::path& skinDir) {
    WriteFile(skinDir / "ChooseDir.Glyph.bmp", EncodeBmp8(small::BrowseGlyph()));
}

void WriteIcon(const fs::path& skinDir) {
    WriteFile(skinDir / "MAINICON.ico",
              EncodeIcon16({small::ApplicationIcon(32), small::ApplicationIcon(16)}));
}

// The demo release's configuration: CR LF between lines, none after the last.
void WriteReleaseConfig(const fs::path& releaseDir) {
    WriteText(releaseDir / "kuv.ini",
              "[KUV_INSTALLER]\r\nInstall_Directory=Default\r\nArchive_FileName=kv.ace\r\nNumber_Of_Zips=44");
}

void WriteSlides(const fs::path& releaseDir, const Typeface& bold) {
    const Raster pictures[] = {slides::Sunset(bold), slides::Plasma(bold), slides::Starfield(bold)};
    for (int i = 0; i < 3; ++i)
        WriteFile(releaseDir / ("KUV" + std::to_string(i + 1) + ".jpg"),
                  EncodeProgressiveJpeg(pictures[i].ToImage8(), SlideQuality, ChromaSampling::Half));
}

void WritePreviews(const fs::path& previewDir, const skin::SkinArt& art) {
    fs::create_directories(previewDir);
    const std::vector<uint8_t> outline = art.OutlineMask();
    const Image8 off = art.Paint(skin::KeyLight::Off).ToImage8();
    const Image8 on = art.Paint(skin::KeyLight::On).ToImage8();
    WritePngRgba((previewDir / "skin-shaped.png").string(), off.width, off.height, Rgba(off, &outline));
    WritePngRgba((previewDir / "skin-lit.png").string(), on.width, on.height, Rgba(on, &outline));
}

struct Options {
    fs::path resources;
    std::optional<fs::path> preview;
};

Options ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--preview" && i + 1 < argc)
            options.preview = argv[++i];
        else if (options.resources.empty() && !argument.starts_with("-"))
            options.resources = argument;
        else
            throw std::invalid_argument("unexpected argument " + argument);
    }
    if (options.resources.empty())
        throw std::invalid_argument("usage: make-assets <resources-folder> [--preview <folder>]");
    return options;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Options options = ParseArguments(argc, argv);
        const Typeface bold(BoldFont);
        const skin::SkinArt art(bold);
        const fs::path skinDir = options.resources / "skin";
        WriteSkin(skinDir, art);
        WriteButtonGlyphs(skinDir, art);
        WriteRegions(skinDir, art);
        WriteFarewell(skinDir, bold);
        WriteBrowseGlyph(skinDir);
        WriteIcon(skinDir);
        const fs::path releaseDir = options.resources / "release";
        WriteReleaseConfig(releaseDir);
        WriteSlides(releaseDir, bold);
        demo::WriteDemoModule(releaseDir / "kuv.xm");
        if (options.preview) WritePreviews(*options.preview, art);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-assets: %s\n", error.what());
        return 1;
    }
}
