/*
 * Reads count as an integer but hot_count as text, so a JSON number in hot_count rejects the whole
 * record.
 */
#include "user_data_foruminfo_model.h"

#include "json_member.h"

using namespace json_member;

std::optional<UserDataForuminfoModel> UserDataForuminfoModel::fromJson(const QJsonObject& json, QString* error) {
    UserDataForuminfoModel model;
    if (!readInteger(json, "count", model.count, error) || !readText(json, "hot_count", model.hot_count, error)) {
        return std::nullopt;
    }
    return model;
}
