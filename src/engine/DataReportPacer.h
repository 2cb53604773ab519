#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// Decides when the bytes the decoder hands out are passed on to the caller's data callback. A caller
// may do much in every report (the installer pumps its window messages and repaints its gauge), far
// more than decoding one piece costs, so an entry's bytes are gathered and reported
//   - with the entry's first piece, so that progress shows as soon as an entry starts, and with the
//     first piece after a change of volume, so that the entry's progress keeps up with the volumes';
//   - whenever `interval` of work has passed since the previous report returned, so that the answer
//     to a report (a cancel) is never waited for long;
//   - with the entry's last piece, so that an entry's counts always add up to its size.
// Time spent inside the callback is the caller's, not work, and does not count.
class DataReportPacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration DefaultInterval = std::chrono::milliseconds(15);

    explicit DataReportPacer(std::function<Clock::time_point()> now = Clock::now,
                             Clock::duration interval = DefaultInterval)
        : now_(std::move(now)), interval_(interval) {}

    // The next pieces belong to a new entry of `size` bytes.
    void StartEntry(std::uint64_t size) {
        entrySize_ = size;
        taken_ = 0;
        pending_ = 0;
        reportNext_ = true;
    }

    // The next pieces come from another volume.
    void VolumeChanged() { reportNext_ = true; }

    // Takes the entry's next `count` bytes; returns how many bytes are due for a report now, 0 for
    // none yet. After a nonzero answer the caller reports them and then calls Reported().
    std::uint64_t Take(std::size_t count) {
        taken_ += count;
        pending_ += count;
        const bool due =
            std::exchange(reportNext_, false) || taken_ >= entrySize_ || now_() - lastReport_ >= interval_;
        return due ? std::exchange(pending_, 0) : 0;
    }

    // The report has returned; the next interval of work starts now.
    void Reported() { lastReport_ = now_(); }

private:
    std::function<Clock::time_point()> now_;
    Clock::duration interval_;
    Clock::time_point lastReport_{};
    std::uint64_t entrySize_ = 0;
    std::uint64_t taken_ = 0;
    std::uint64_t pending_ = 0;
    bool reportNext_ = false;
};

} // namespace engine
