#include "ace/HuffmanLengths.h"

#include <algorithm>
#include <cassert>

namespace kuv::ace {

namespace {

struct Item {
    uint64_t weight;
    int leaf; // index into the sorted leaves, or -1 for a package
};

} // namespace

std::vector<uint8_t> BuildLimitedLengths(std::span<const uint32_t> frequencies, unsigned maxBits) {
    const size_t symbolCount = frequencies.size();
    assert(symbolCount >= 2 && maxBits >= 1 && maxBits < 32 && symbolCount <= (size_t{1} << maxBits));
    std::vector<uint8_t> lengths(symbolCount, 0);

    std::vector<int> used;
    for (size_t s = 0; s < symbolCount; ++s)
        if (frequencies[s] != 0) used.push_back(static_cast<int>(s));
    if (used.size() < 2) {
        // Pad with the lowest unused symbols; two codes of length 1 are then optimal.
        for (int s = 0; used.size() < 2; ++s)
            if (frequencies[static_cast<size_t>(s)] == 0) used.push_back(s);
        for (int s : used) lengths[static_cast<size_t>(s)] = 1;
        return lengths;
    }

    std::stable_sort(used.begin(), used.end(), [&](int a, int b) {
        return frequencies[static_cast<size_t>(a)] < frequencies[static_cast<size_t>(b)];
    });
    const size_t n = used.size();
    std::vector<Item> leaves(n);
    for (size_t i = 0; i < n; ++i)
        leaves[i] = {frequencies[static_cast<size_t>(used[i])], static_cast<int>(i)};

    // levels[0] holds the leaves; each further level merges the leaves with the pairs of the
    // level before. Only the first 2n-2 items of the last level matter, so each level is cut there.
    const size_t keep = 2 * n - 2;
    std::vector<std::vector<Item>> levels(maxBits);
    levels[0].assign(leaves.begin(), leaves.begin() + static_cast<std::ptrdiff_t>(std::min(n, keep)));
    for (unsigned level = 1; level < maxBits; ++level) {
        const auto& previous = levels[level - 1];
        std::vector<Item>& current = levels[level];
        size_t leafIndex = 0;
        size_t pairIndex = 0;
        while (current.size() < keep) {
            const bool havePair = pairIndex + 1 < previous.size();
            const bool haveLeaf = leafIndex < n;
            if (!havePair && !haveLeaf) break;
            const uint64_t pairWeight =
                havePair ? previous[pairIndex].weight + previous[pairIndex + 1].weight : 0;
            if (haveLeaf && (!havePair || leaves[leafIndex].weight <= pairWeight)) {
                current.push_back(leaves[leafIndex++]);
            } else {
                current.push_back({pairWeight, -1});
                pairIndex += 2;
            }
        }
    }

    // Every appearance of a leaf among the chosen items adds one bit to its length.
    size_t chosen = keep;
    for (unsigned level = maxBits; level-- > 0;) {
        size_t packages = 0;
        for (size_t i = 0; i < chosen && i < levels[level].size(); ++i) {
            const Item& item = levels[level][i];
            if (item.leaf >= 0)
                ++lengths[static_cast<size_t>(used[static_cast<size_t>(item.leaf)])];
            else
                ++packages;
        }
        chosen = 2 * packages;
    }
    return lengths;
}

} // namespace kuv::ace
