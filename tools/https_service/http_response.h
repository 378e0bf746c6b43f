#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

// The answer to one request. The service closes the connection after sending it (unless it is
// told to stall).
struct HttpResponse {
    HttpResponse() = default;
    HttpResponse(int status, QByteArray contentType, QByteArray body, int delayMs = 0, qsizetype stallAfterBytes = -1)
        : status(status), contentType(std::move(contentType)), body(std::move(body)), delayMs(delayMs),
          stallAfterBytes(stallAfterBytes) {}

    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    int delayMs = 0; // hold the answer back this long after the request arrived
    // When 0 or more: send only this many bytes of the answer (0: nothing at all) and then keep the
    // connection open without another word, like a service that hangs.
    qsizetype stallAfterBytes = -1;
    // More header lines (name, value), e.g. Retry-After.
    QList<std::pair<QByteArray, QByteArray>> headers;
};
