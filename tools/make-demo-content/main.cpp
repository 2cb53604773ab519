// make-demo-content FOLDER [MEGABYTES]
// Writes the demo release's content into FOLDER: the same bytes on every run (fixed seeds), a few
// tens of megabytes of varied files (text, tables, compressible level data, incompressible media,
// a large file spanning many volumes, nested folders, an empty file), so that installing it crosses
// every volume boundary and exercises both stored and compressed entries.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A small fixed-seed generator (xorshift64*), so the content is reproducible.
class Random {
public:
    // OR-ing in 1 makes the seed odd and so never zero; a zero state would make every xorshift
    // step return zero forever.
    explicit Random(std::uint64_t seed) : state_(seed | 1) {}
    // Three shift-xor steps mix the state. Only the returned value is multiplied; the stored state
    // is not.
    std::uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }
    // Reduces Next() modulo n, giving 0..n-1, so n must not be zero.
    unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }

private:
    std::uint64_t state_;
};

// Creates the parent folders first, so nested paths need no separate setup. A failed open or write
// ends the whole run with status 1.
void Write(const fs::path& path, const std::vector<char>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "make-demo-content: cannot write %s\n", path.string().c_str());
        std::exit(1);
    }
}

// Appends random words, each followed by a space, or by CRLF once the running line length passes
// 72. The text is then cut to exactly size bytes, so the last word may be cut short.
std::vector<char> Prose(Random& random, std::size_t size) {
    static const char* const words[] = {"the",   "ship",  "drifts", "beyond", "a",      "ringed", "planet",
                                        "crew",  "signal", "engine", "quiet",  "orbit",  "star",   "map",
                                        "cargo", "hull",  "light",  "sector", "beacon", "returns"};
    std::vector<char> text;
    std::size_t line = 0;
    while (text.size() < size) {
        const std::string word = words[random.Below(20)];
        text.insert(text.end(), word.begin(), word.end());
        // Counts the word plus its separator. For example, at 70 a six-letter word brings it to
        // 77, so a line break follows instead of a space.
        line += word.size() + 1;
        if (line > 72) {
            text.push_back('\r');
            text.push_back('\n');
            line = 0;
        } else {
            text.push_back(' ');
        }
    }
    text.resize(size);
    return text;
}

// Tiles with long runs and repeats: compresses well.
std::vector<char> Level(Random& random, std::size_t size) {
    // Each run is one of 8 tile values repeated 1 to 40 times. The final resize trims the last run
    // to fit.
    std::vector<char> bytes;
    while (bytes.size() < size) {
        const char tile = static_cast<char>(random.Below(8));
        bytes.insert(bytes.end(), 1 + random.Below(40), tile);
    }
    bytes.resize(size);
    return bytes;
}

// Like already compressed media: does not compress.
std::vector<char> Noise(Random& random, std::size_t size) {
    std::vector<char> bytes(size);
    for (char& b : bytes) b = static_cast<char>(random.Next() >> 56);
    return bytes;
}

// Uses no generator, so it leaves the random sequence of later files unchanged. Row 3, for
// example, reads "3;item21;3;39;9".
std::vector<char> Table(std::size_t rows) {
    std::string text = "id;name;x;y;z\r\n";
    for (std::size_t i = 0; i < rows; ++i)
        text += std::to_string(i) + ";item" + std::to_string(i * 7 % 1000) + ";" + std::to_string(i % 97) + ";" +
                std::to_string(i * 13 % 211) + ";" + std::to_string(i * i % 1009) + "\r\n";
    return {text.begin(), text.end()};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make-demo-content FOLDER [MEGABYTES]\n");
        return 2;
    }
    const fs::path root = argv[1];
    // A non-numeric argument parses as 0 and is refused below.
    const long megabytes = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 32;
    if (megabytes < 1 || megabytes > 1024) {
        std::fprintf(stderr, "make-demo-content: MEGABYTES must be 1..1024\n");
        return 2;
    }
    const std::size_t mb = std::size_t{1} << 20;
    // With the default 32, total is 33,554,432 bytes. The levels, the tracks and the intro each
    // take a quarter of it, and game.bin takes an eighth.
    const std::size_t total = static_cast<std::size_t>(megabytes) * mb;
    fs::remove_all(root);
    Random random(0x4B55564445);

    // Every generated file draws from the one generator in this order, so reordering or adding a
    // call changes the bytes of all later files.
    Write(root / "README.TXT", Prose(random, 6000));
    Write(root / "LICENSE.TXT", Prose(random, 2500));
    Write(root / "EMPTY.DAT", {});
    Write(root / "data" / "items.csv", Table(20000));
    for (int i = 1; i <= 12; ++i)
        Write(root / "data" / "levels" / ("level" + std::to_string(i) + ".map"), Level(random, total / 48));
    for (int i = 1; i <= 6; ++i)
        Write(root / "media" / "music" / ("track" + std::to_string(i) + ".ogg"), Noise(random, total / 24));
    Write(root / "media" / "movies" / "intro.bik", Noise(random, total / 4));
    Write(root / "docs" / "manual" / "chapter one.txt", Prose(random, 90000));
    Write(root / "docs" / "manual" / "chapter two.txt", Prose(random, 70000));
    Write(root / "bin" / "game.bin", Level(random, total / 8));

    std::size_t files = 0, bytes = 0;
    // Walks the whole tree, counting EMPTY.DAT as a file of zero bytes.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) {
            ++files;
            bytes += entry.file_size();
        }
    std::printf("%zu files, %zu bytes in %s\n", files, bytes, root.string().c_str());
    return 0;
}
