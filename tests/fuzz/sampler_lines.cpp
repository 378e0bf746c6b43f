// Fuzz target: whatever a sampler child might write, cut into reads at arbitrary places, goes
// through the line splitter into both line handlers (report rate and pace).
//
// Input: byte 0 chooses the run (sample count, tested axis, whether the output closes at the end),
// byte 1 seeds where the reads cut the output, the rest is the output itself. Besides crashes and
// undefined behaviour, a finding is any of:
//   - the splitter hands over other lines (or drops others) for another cut of the same output, or
//     keeps more than a line's worth of bytes;
//   - a holder's count, table or figures leave their record (a count beyond the sample count, a
//     table of another length, a figure or a text that is not a finite number).
#include "fuzz_support.h"

#include "common/process/line_splitter.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"
#include "routes/gamepad_test/resolution/providers/pace_export.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include <QByteArrayView>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// Small runs: a line beyond the last sample is refused alike for any count, and small tables keep
// each execution cheap.
constexpr int sampleCounts[] = {1, 2, 3, 4, 8, 16, 32, 64};

bool isNumberText(const QString& text) {
    return !text.contains(QLatin1String("nan"), Qt::CaseInsensitive) &&
           !text.contains(QLatin1String("inf"), Qt::CaseInsensitive);
}

// The lines of an output and the lines dropped on the way.
struct Split {
    QStringList lines;
    int malformed = 0;
    int overlong = 0;
    bool operator==(const Split&) const = default;
};

// Splits `output` as reads of pseudo-random sizes chosen by `seed` would deliver it; without a
// seed, in one read.
Split splitInReads(QByteArrayView output, std::optional<std::uint32_t> seed, bool close) {
    LineSplitter splitter;
    QStringList lines;
    const auto sink = [&lines](const QString& line) { lines << line; };
    if (!seed)
        splitter.feed(output, sink);
    const std::uint32_t longest = (seed.value_or(0) & 0x3f) + 1;
    std::uint32_t state = seed.value_or(0) * 2654435761u + 1;
    for (qsizetype from = seed ? 0 : output.size(); from < output.size();) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const qsizetype length = std::min<qsizetype>(output.size() - from, qsizetype(state % longest) + 1);
        splitter.feed(output.sliced(from, length), sink);
        FUZZ_CHECK(splitter.pendingSize() <= LineSplitter::maxLineBytes);
        from += length;
    }
    if (close)
        splitter.finish(sink);
    return {lines, splitter.malformedLines(), splitter.overlongLines()};
}

void checkPollrate(const PollrateProvider& provider, int sampleCount) {
    const PollRate& record = provider.pollRate();
    FUZZ_CHECK(record.durations.size() == sampleCount);
    FUZZ_CHECK(provider.receivedCount() >= 0 && provider.receivedCount() <= sampleCount);
    for (double interval : record.durations)
        FUZZ_CHECK(std::isfinite(interval) && interval >= 0.0);
    FUZZ_CHECK(std::isfinite(record.max) && std::isfinite(record.min));
    for (const QString& text : {provider.maxText(), provider.minText(), provider.avgText(), provider.rateText(),
                                provider.outliersText()})
        FUZZ_CHECK(isNumberText(text));
    const QList<int>& outliers = provider.outliers();
    FUZZ_CHECK(provider.complete() || outliers.isEmpty());
    FUZZ_CHECK(std::is_sorted(outliers.begin(), outliers.end()));
    for (int index : outliers)
        FUZZ_CHECK(index >= 0 && index < sampleCount);
}

void checkResolution(ResolutionProvider& provider, int sampleCount) {
    const ResolutionModel& model = provider.model();
    FUZZ_CHECK(model.entries.size() == sampleCount);
    FUZZ_CHECK(provider.paceTable()->rowCount() == sampleCount);
    FUZZ_CHECK(provider.receivedCount() >= 0 && provider.receivedCount() <= sampleCount);
    for (const PaceState& entry : model.entries) {
        FUZZ_CHECK(std::isfinite(entry.speed));
        FUZZ_CHECK(entry.pace >= PaceState::noPace);
    }
    FUZZ_CHECK(model.minPace >= 0 && model.maxPace >= 0 && model.avgPace >= 0);
    FUZZ_CHECK(model.singleLevel() >= 0 && model.singleLevel() <= 32768);
    FUZZ_CHECK(model.singleLevelAvg() >= 0 && model.singleLevelAvg() <= 32768);
    // The export of a short table: every figure and frequency written is a number.
    if (sampleCount <= 16) {
        const QString text = QString::fromUtf8(paceExportText(model));
        FUZZ_CHECK(isNumberText(text));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::uint8_t run = data[0];
    const std::uint8_t cuts = data[1];
    const QByteArrayView output(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const int sampleCount = sampleCounts[run & 7];
    const int axis = (run >> 3) & 3;
    const bool close = (run & 0x20) == 0;

    // However the reads cut the output, the same lines come out of it.
    const Split whole = splitInReads(output, std::nullopt, close);
    FUZZ_CHECK(splitInReads(output, cuts, close) == whole);
    const QStringList& lines = whole.lines;
    for (const QString& line : lines)
        FUZZ_CHECK(!line.contains(u'\n') && line.toUtf8().size() <= LineSplitter::maxLineBytes);

    // One pair of holders for the whole campaign, reset before every run as Begin does after an
    // earlier run: cheaper than new ones, and it also finds state that a reset leaves behind.
    static PollrateProvider pollrate;
    static ResolutionProvider resolution;
    pollrate.setSampleCount(sampleCount);
    pollrate.reset();
    resolution.setSampleCount(sampleCount);
    resolution.setTestAxis(axis);
    resolution.reset();
    for (const QString& line : lines) {
        pollrate.listData(line);
        resolution.listData(line);
    }
    checkPollrate(pollrate, sampleCount);
    checkResolution(resolution, sampleCount);
    return 0;
}
