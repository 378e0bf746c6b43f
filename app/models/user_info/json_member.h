#pragma once

#include <QJsonObject>
#include <QString>

// Readers for the members of the user-information records. Each one fails for a member that is
// missing, null or of another kind, and then describes the fault in *error as "<member>: <fault>".
namespace json_member {

// Any JSON number; its integer part, truncated toward zero.
bool readInteger(const QJsonObject& json, const char* key, qint64& out, QString* error);
bool readText(const QJsonObject& json, const char* key, QString& out, QString* error);
bool readObject(const QJsonObject& json, const char* key, QJsonObject& out, QString* error);

// Puts "<key>." in front of the fault that a nested record reported.
void nestError(const char* key, QString* error);

} // namespace json_member
