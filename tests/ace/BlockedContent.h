#pragma once
// Test content for the blocked modes, made in the test: PCM audio with a WAV header, a 24-bit
// picture, x86 code (the running test binary), a table of records and text.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kuv::ace::testing {

using ByteVector = std::vector<uint8_t>;

inline void PutLe(ByteVector& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A WAV file of two tones with a little noise; `bits` 8, 16 or 32 per sample.
inline ByteVector PcmWave(unsigned bits, unsigned channels, size_t frames) {
    ByteVector data;
    uint32_t noise = 12345;
    for (size_t i = 0; i < frames; ++i) {
        for (unsigned c = 0; c < channels; ++c) {
            noise = noise * 1103515245u + 12345u;
            const double t = double(i) / 22050.0;
            const double v = 0.45 * std::sin(2 * M_PI * (220.0 + 110 * c) * t) + 0.25 * std::sin(2 * M_PI * 1375.0 * t) +
                             0.01 * (double((noise >> 16) & 0xFF) / 128.0 - 1.0);
            if (bits == 8) data.push_back(static_cast<uint8_t>(std::lround(128 + 127 * v)));
            if (bits == 16) PutLe(data, static_cast<uint32_t>(std::lround(32767 * v)), 2);
            if (bits == 32) PutLe(data, static_cast<uint32_t>(std::lround(2147483000.0 * v)), 4);
        }
    }
    ByteVector wav = {'R', 'I', 'F', 'F'};
    PutLe(wav, static_cast<uint32_t>(36 + data.size()), 4);
    for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(c));
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);
    PutLe(wav, channels, 2);
    PutLe(wav, 22050, 4);
    PutLe(wav, 22050 * channels * bits / 8, 4);
    PutLe(wav, channels * bits / 8, 2);
    PutLe(wav, bits, 2);
    for (char c : std::string("data")) wav.push_back(static_cast<uint8_t>(c));
    PutLe(wav, static_cast<uint32_t>(data.size()), 4);
    wav.insert(wav.end(), data.begin(), data.end());
    return wav;
}

// A binary PPM of soft gradients and a few shapes, 24 bits per pixel.
inline ByteVector Picture(unsigned width, unsigned height) {
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    ByteVector ppm(header.begin(), header.end());
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const bool disc = (x - width / 3.0) * (x - width / 3.0) + (y - height / 2.0) * (y - height / 2.0) < 400.0;
            const double shade = 0.5 + 0.5 * std::sin(x / 17.0) * std::cos(y / 23.0);
            ppm.push_back(static_cast<uint8_t>(disc ? 220 : 40 + 150 * shade));
            ppm.push_back(static_cast<uint8_t>(disc ? 60 : 30 + 120 * shade + x % 3));
            ppm.push_back(static_cast<uint8_t>(disc ? 40 : 90 + (x + y) / 8 % 64));
        }
    return ppm;
}

// Up to `limit` bytes of the running program's executable segment: x86 code with CALL and JMP.
inline ByteVector OwnCode(size_t limit) {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    const ByteVector file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto le = [&](size_t at, int bytes) {
        uint64_t value = 0;
        for (int i = bytes; i-- > 0;) value = value << 8 | (at + i < file.size() ? file[at + i] : 0);
        return value;
    };
    // ELF64: the first loadable segment with execute permission.
    const uint64_t headers = le(0x20, 8), entrySize = le(0x36, 2), count = le(0x38, 2);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t at = headers + i * entrySize;
        if (le(at, 4) != 1 || (le(at + 4, 4) & 1) == 0) continue;
        const uint64_t offset = le(at + 8, 8), size = std::min<uint64_t>(le(at + 32, 8), limit);
        if (offset + size > file.size()) break;
        return ByteVector(file.begin() + static_cast<std::ptrdiff_t>(offset),
                          file.begin() + static_cast<std::ptrdiff_t>(offset + size));
    }
    return {};
}

// 12-byte records (id, two slowly changing 32-bit measurements): what DELTA is for.
inline ByteVector RecordTable(size_t records) {
    ByteVector table;
    for (size_t i = 0; i < records; ++i) {
        PutLe(table, static_cast<uint32_t>(i), 4);
        PutLe(table, static_cast<uint32_t>(100000 + 3 * i + (i * 7919) % 5), 4);
        PutLe(table, static_cast<uint32_t>(5000000 - 11 * i), 4);
    }
    return table;
}

// The lines `seq from to` prints.
inline ByteVector NumberLines(unsigned from, unsigned to) {
    ByteVector lines;
    for (unsigned n = from; n <= to; ++n) {
        const std::string line = std::to_string(n) + "\n";
        lines.insert(lines.end(), line.begin(), line.end());
    }
    return lines;
}

inline ByteVector Text(size_t bytes) {
    const std::string words[] = {"archive ", "volume ", "entry ", "header ", "window ", "solid ", "the ", "of\r\n"};
    ByteVector text;
    for (size_t i = 0; text.size() < bytes; ++i) {
        const std::string& word = words[(i * 7 + i / 5) % 8];
        text.insert(text.end(), word.begin(), word.end());
    }
    text.resize(bytes);
    return text;
}

} // namespace kuv::ace::testing
