#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// One HTTP/1.1 request as the service received it.
struct HttpRequest {
    QByteArray method;
    QString path;                          // without the leading "/" and without the query
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    [[nodiscard]] QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    [[nodiscard]] bool hasHeader(const QByteArray& name) const { return headers.contains(name.toLower()); }
};
