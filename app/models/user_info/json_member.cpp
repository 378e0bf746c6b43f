/*
 * Checks and converts single JSON members for the record parsers. Each reader looks the key up,
 * lets present() reject a missing or null value, then tests the kind, and writes out only on
 * success, so a failed read leaves the caller's value as it was. Faults go through fail(), whose
 * constant false lets a reader report and return in one statement; a null error pointer just drops
 * the text.
 */
#include "json_member.h"

#include <QJsonValue>
#include <QVariant>

#include <cmath>

namespace json_member {
namespace {

bool fail(const char* key, const char* fault, QString* error) {
    if (error) {
        *error = QLatin1String(key) + QStringLiteral(": ") + QLatin1String(fault);
    }
    return false;
}

bool present(const QJsonValue& value, const char* key, QString* error) {
    if (value.isUndefined()) {
        return fail(key, "missing", error);
    }
    if (value.isNull()) {
        return fail(key, "null", error);
    }
    return true;
}

} // namespace

bool readInteger(const QJsonObject& json, const char* key, qint64& out, QString* error) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (!present(value, key, error)) {
        return false;
    }
    if (!value.isDouble()) {
        return fail(key, "not a number", error);
    }
    // The variant shows how the number is held: an integer arrives as LongLong and skips the
    // double path, which would round 9007199254740993 to 9007199254740992.
    const QVariant number = value.toVariant();
    if (number.typeId() == QMetaType::LongLong) {
        out = number.toLongLong(); // exact, also beyond the 53 bits of a double
        return true;
    }
    // Truncating comes before the range test, so -2.7 gives -2; the test must precede the cast,
    // which is undefined for values outside qint64.
    const double whole = std::trunc(number.toDouble());
    // 2^63 is exactly representable; everything in [-2^63, 2^63) fits into qint64.
    if (!std::isfinite(whole) || whole < -9223372036854775808.0 || whole >= 9223372036854775808.0) {
        return fail(key, "number out of range", error);
    }
    out = static_cast<qint64>(whole);
    return true;
}

bool readText(const QJsonObject& json, const char* key, QString& out, QString* error) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (!present(value, key, error)) {
        return false;
    }
    if (!value.isString()) {
        return fail(key, "not a string", error);
    }
    out = value.toString();
    return true;
}

bool readObject(const QJsonObject& json, const char* key, QJsonObject& out, QString* error) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (!present(value, key, error)) {
        return false;
    }
    if (!value.isObject()) {
        return fail(key, "not an object", error);
    }
    out = value.toObject();
    return true;
}

// Call only after a failed read: with key "auth", "bgimg: missing" becomes "auth.bgimg: missing".
void nestError(const char* key, QString* error) {
    if (error) {
        error->prepend(QLatin1String(key) + QLatin1Char('.'));
    }
}

} // namespace json_member
