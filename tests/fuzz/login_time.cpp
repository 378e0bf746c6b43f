// Fuzz target: the stored "loginTime" text, whatever a damaged or hand-edited preference file holds,
// through the parser that the login gate relies on.
//
// Input: the text (UTF-8, malformed sequences replaced as the preference store would). Besides
// crashes and undefined behaviour, a finding is any of:
//   - a text that is taken as a date-time although it is not ISO 8601 (only ASCII digits count);
//   - a date-time that does not survive being written as "loginTime" and read back (up to the
//     hour that local time without a zone cannot tell apart when the clocks go back);
//   - the gate's day count failing for a date-time the parser accepted.
// The time zone has summer time, so that local times in its gaps and overlaps are reached.
#include "fuzz_support.h"

#include "common/login_gate.h"
#include "common/storage/storage_service.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("TZ", "Europe/Berlin", 1);
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDateTime time = StorageService::parseLoginTime(text);
    if (!time.isValid())
        return 0;

    for (QChar c : text)
        FUZZ_CHECK(c.unicode() < 0x80);

    const QString written = StorageService::formatLoginTime(time);
    const QDateTime readBack = StorageService::parseLoginTime(written);
    FUZZ_CHECK(readBack.isValid());
    FUZZ_CHECK(StorageService::formatLoginTime(readBack) == written);
    // The stored text is local time without a zone: in the hour that the clocks go back it names
    // two instants, so the one read back may be the other.
    FUZZ_CHECK(std::abs(readBack.toMSecsSinceEpoch() - time.toMSecsSinceEpoch()) <= 3600 * 1000);

    static const QDateTime now = QDateTime::currentDateTime();
    const qint64 days = LoginGate::elapsedWholeDays(time, now);
    FUZZ_CHECK(days == -LoginGate::elapsedWholeDays(now, time));
    return 0;
}
