/*
 * Decodes the "data" object through one short-circuiting chain of reads, so the first member that
 * fails ends the work and no half-filled model is returned.
 */
#include "user_data_model.h"

#include "json_member.h"

using namespace json_member;

namespace {

// Reads the object member `key` and decodes it as a Record.
template <typename Record> bool readRecord(const QJsonObject& json, const char* key, Record& out, QString* error) {
    QJsonObject object;
    if (!readObject(json, key, object, error)) {
        return false;
    }
    std::optional<Record> record = Record::fromJson(object, error);
    if (!record) {
        // The nested decoder names the member relative to its own object; adding the key here
        // yields info.coin.
        nestError(key, error);
        return false;
    }
    // Assigned only after the whole record has decoded.
    out = std::move(*record);
    return true;
}

} // namespace

std::optional<UserDataModel> UserDataModel::fromJson(const QJsonObject& json, QString* error) {
    UserDataModel model;
    if (!readInteger(json, "id", model.id, error) || !readText(json, "phone", model.phone, error) ||
        !readText(json, "account", model.account, error) || !readRecord(json, "info", model.info, error) ||
        !readRecord(json, "auth", model.auth, error) || !readRecord(json, "foruminfo", model.foruminfo, error)) {
        return std::nullopt;
    }
    return model;
}
