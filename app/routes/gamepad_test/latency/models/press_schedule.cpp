#include "press_schedule.h"

#include <utility>

namespace {

// xorshift64*: the same numbers on every platform and standard library.
class Random {
public:
    explicit Random(quint64 seed) : m_state(seed ? seed : 0x9e3779b97f4a7c15ULL) {}
    quint64 next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545f4914f6cdd1dULL;
    }
    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) / double(1ULL << 53); }
    // Uniform in [0, n).
    quint64 below(quint64 n) { return n ? next() % n : 0; }

private:
    quint64 m_state;
};

// `count` values spread over [0, span): one in each of `count` equal strata, at a random point of
// it, plus up to `jitter`, in shuffled order.
std::vector<quint32> strata(int count, quint32 span, quint32 jitter, Random& random) {
    std::vector<quint32> values(std::size_t(count > 0 ? count : 0));
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double at = (double(k) + random.uniform()) / double(values.size());
        values[k] = quint32(at * span) + quint32(random.uniform() * jitter);
    }
    for (std::size_t i = values.size(); i > 1; --i)
        std::swap(values[i - 1], values[std::size_t(random.below(i))]);
    return values;
}

} // namespace

std::vector<ScheduledPress> makePressSchedule(const PressScheduleOptions& options) {
    Random random(options.seed);
    const std::vector<quint32> gaps = strata(options.count, options.gapSpanUs, options.jitterUs, random);
    const std::vector<quint32> holds = strata(options.count, options.holdSpanUs, options.jitterUs, random);
    std::vector<ScheduledPress> schedule(gaps.size());
    for (std::size_t i = 0; i < schedule.size(); ++i)
        schedule[i] = {options.minGapUs + gaps[i], options.minHoldUs + holds[i]};
    return schedule;
}
