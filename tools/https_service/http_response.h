#pragma once

#include <QByteArray>

// The answer to one request. The service closes the connection after sending it.
struct HttpResponse {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    int delayMs = 0; // hold the answer back this long after the request arrived
};
