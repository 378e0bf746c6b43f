#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace stickprobe {

// Durations of the passes of the busy poll loop, in performance-counter ticks, kept without
// allocating and at the cost of a few integer operations per pass: values below 128 ticks each
// have a bucket of their own; above that every power of two is split into 64 buckets, so a
// reported figure is within 1/128 of the true one (the bucket's middle). The largest value is kept
// exactly.
class PassHistogram {
public:
    void record(uint64_t ticks) {
        ++counts_[bucketOf(ticks)];
        ++total_;
        if (ticks > max_)
            max_ = ticks;
    }

    [[nodiscard]] uint64_t count() const { return total_; }
    [[nodiscard]] uint64_t max() const { return max_; }

    // The value below which the fraction `q` (0 < q <= 1) of the passes lies: the middle of the
    // bucket that holds the pass of rank ceil(q * count). 0 when nothing was recorded.
    [[nodiscard]] double quantile(double q) const {
        if (total_ == 0)
            return 0.0;
        double wanted = q * static_cast<double>(total_);
        uint64_t rank = static_cast<uint64_t>(wanted);
        if (static_cast<double>(rank) < wanted)
            ++rank;
        if (rank < 1)
            rank = 1;
        uint64_t seen = 0;
        for (std::size_t i = 0; i < kBuckets; ++i) {
            seen += counts_[i];
            if (seen >= rank)
                return middleOf(i);
        }
        return static_cast<double>(max_);
    }

    static constexpr std::size_t kExact = 128;
    static constexpr std::size_t kSub = 64;
    static constexpr std::size_t kBuckets = kExact + (64 - 7) * kSub;

    [[nodiscard]] static std::size_t bucketOf(uint64_t v) {
        if (v < kExact)
            return static_cast<std::size_t>(v);
        const int e = static_cast<int>(std::bit_width(v)) - 1; // >= 7
        const uint64_t sub = (v >> (e - 6)) & (kSub - 1);
        return kExact + static_cast<std::size_t>(e - 7) * kSub + static_cast<std::size_t>(sub);
    }

    [[nodiscard]] static double middleOf(std::size_t bucket) {
        if (bucket < kExact)
            return static_cast<double>(bucket);
        const std::size_t e = 7 + (bucket - kExact) / kSub;
        const uint64_t sub = (bucket - kExact) % kSub;
        const uint64_t width = uint64_t{1} << (e - 6);
        const uint64_t low = (kSub + sub) * width;
        return static_cast<double>(low) + static_cast<double>(width - 1) / 2.0;
    }

private:
    std::array<uint64_t, kBuckets> counts_{};
    uint64_t total_ = 0;
    uint64_t max_ = 0;
};

} // namespace stickprobe
