// Fuzz target: whatever the account service answers, with any status and content type, through the
// two readings the login relies on: the token of a login answer and the user record.
//
// Input: byte 0 chooses the status, byte 1 the content type, the rest is the body. Besides crashes
// and undefined behaviour, a finding is any of:
//   - a token from an answer that is not a 2xx JSON object, or a token with a control character
//     in it (it goes into a request header, where a line break would start a header of its own);
//   - a user record decoded from an answer other than a 200 JSON object, or a failure from one that
//     is not a 200 answer (those end with a console line, never as a failure of the record).
#include "fuzz_support.h"

#include "common/network/korvan_net.h"

#include <QByteArray>
#include <QJsonDocument>

#include <cstdint>

namespace {

constexpr int statuses[] = {200, 200, 200, 200, 201, 204, 299, 100, 301, 302, 400, 401, 403, 404, 500, 503};
const char* const contentTypes[] = {"application/json",
                                    "application/json; charset=utf-8",
                                    "APPLICATION/JSON ; q=1",
                                    "text/json",
                                    "application/problem+json",
                                    "text/html",
                                    "",
                                    "application/jsonx"};

bool isJsonType(const QByteArray& type) {
    const QByteArray media = type.split(';').value(0).trimmed().toLower();
    return media == "application/json" || media == "text/json" || media.endsWith("+json");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const int status = statuses[data[0] & 15];
    const QByteArray contentType = contentTypes[data[1] & 7];
    const QByteArray body(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const bool json = isJsonType(contentType);
    const bool jsonObject = json && QJsonDocument::fromJson(body).isObject();

    const QString token = KorvanNet::loginTokenOf(status, contentType, body);
    if (!token.isEmpty()) {
        FUZZ_CHECK(status >= 200 && status <= 299 && jsonObject);
        for (QChar c : token)
            FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7f);
    }

    const QString failure = KorvanNet::userInfoOutcomeOf(status, contentType, body);
    if (status != 200)
        FUZZ_CHECK(failure.isEmpty());
    else if (!jsonObject)
        FUZZ_CHECK(failure == QLatin1String("the body is not a JSON object"));
    return 0;
}
