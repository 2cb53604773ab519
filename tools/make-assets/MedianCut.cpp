/*
 * Reduces an RGB image to at most maxColours palette colours by median cut. A histogram of
 * distinct colours starts as one box. The code repeatedly splits the box whose widest channel
 * range times pixel count is largest, at its pixel-weighted median. Splitting stops when the
 * palette is full or no box has two colours. Each final box becomes its pixel-weighted mean
 * colour, and every pixel then takes the index of the nearest palette colour by squared RGB
 * distance.
 */
#include "MedianCut.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

namespace {

using Colour = std::array<uint8_t, 3>;

struct Box {
    std::vector<Colour> colours; // distinct colours, each with its pixel count below
    std::vector<int> counts;

    // The span of one channel over the box's distinct colours, ignoring counts. The box must not
    // be empty.
    int Range(int channel) const {
        const auto [low, high] =
            std::minmax_element(colours.begin(), colours.end(), [channel](const Colour& a, const Colour& b) {
                return a[channel] < b[channel];
            });
        return (*high)[channel] - (*low)[channel];
    }
    // Ties keep the lower channel, so red wins over green and blue.
    int WidestChannel() const {
        int best = 0;
        for (int channel = 1; channel < 3; ++channel)
            if (Range(channel) > Range(best)) best = channel;
        return best;
    }
    Colour Mean() const {
        std::array<long, 3> sum{};
        long total = 0;
        for (size_t i = 0; i < colours.size(); ++i) {
            for (int channel = 0; channel < 3; ++channel)
                sum[channel] += long{colours[i][channel]} * counts[i];
            total += counts[i];
        }
        Colour mean{};
        for (int channel = 0; channel < 3; ++channel)
            mean[channel] = static_cast<uint8_t>((sum[channel] + total / 2) / total);
        return mean;
    }
};

// Splits the box at the weighted median of its widest channel.
std::pair<Box, Box> Split(Box box) {
    const int channel = box.WidestChannel();
    std::vector<size_t> order(box.colours.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return box.colours[a][channel] < box.colours[b][channel]; });
    long total = 0;
    for (int count : box.counts) total += count;
    long running = 0;
    // cut starts at 1, and the loop never reaches the last colour, so each half gets at least one
    // colour. For example, counts 5, 1, 1 in order reach half at the first colour, so low =
    // {first} and high = {other two}.
    size_t cut = 1;
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        running += box.counts[order[i]];
        cut = i + 1;
        if (running * 2 >= total) break;
    }
    Box low, high;
    for (size_t i = 0; i < order.size(); ++i) {
        Box& side = i < cut ? low : high;
        side.colours.push_back(box.colours[order[i]]);
        side.counts.push_back(box.counts[order[i]]);
    }
    return {std::move(low), std::move(high)};
}

int DistanceSquared(const Colour& a, const uint8_t* b) {
    int sum = 0;
    for (int channel = 0; channel < 3; ++channel)
        sum += (a[channel] - b[channel]) * (a[channel] - b[channel]);
    return sum;
}

} // namespace

PalettePicture QuantizeMedianCut(const Image8& image, int maxColours) {
    if (maxColours < 1 || maxColours > 256) throw std::invalid_argument("palette size out of range");
    std::map<Colour, int> histogram;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.Pixel(x, y);
            ++histogram[{p[0], p[1], p[2]}];
        }
    std::vector<Box> boxes(1);
    for (const auto& [colour, count] : histogram) {
        boxes[0].colours.push_back(colour);
        boxes[0].counts.push_back(count);
    }
    while (static_cast<int>(boxes.size()) < maxColours) {
        // Split the box whose widest channel spans most, weighted by how many pixels it holds.
        long bestScore = 0;
        size_t best = boxes.size();
        for (size_t i = 0; i < boxes.size(); ++i) {
            // Single-colour boxes cannot split. Two distinct colours always differ in some
            // channel, so any splittable box scores above zero.
            if (boxes[i].colours.size() < 2) continue;
            long pixels = 0;
            for (int count : boxes[i].counts) pixels += count;
            const long score = boxes[i].Range(boxes[i].WidestChannel()) * pixels;
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        // No box can split, so the palette may be smaller than maxColours. For example, an image
        // with 3 colours and a limit of 16 gives 3 entries.
        if (best == boxes.size()) break;
        // The low half stays in place and the high half is appended, so palette order follows the
        // order of splits.
        auto [low, high] = Split(std::move(boxes[best]));
        boxes[best] = std::move(low);
        boxes.push_back(std::move(high));
    }

    PalettePicture result{image.width, image.height, {}, {}};
    for (const Box& box : boxes) result.palette.push_back(box.Mean());
    result.indices.reserve(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.Pixel(x, y);
            int bestDistance = std::numeric_limits<int>::max();
            uint8_t bestIndex = 0;
            for (size_t i = 0; i < result.palette.size(); ++i) {
                const int distance = DistanceSquared(result.palette[i], p);
                // Strict comparison keeps the lowest index when two palette colours are equally
                // near.
                if (distance < bestDistance) {
                    bestDistance = distance;
                    // The palette never exceeds 256 entries, so the index fits a byte.
                    bestIndex = static_cast<uint8_t>(i);
                }
            }
            result.indices.push_back(bestIndex);
        }
    return result;
}
