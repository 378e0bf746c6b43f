/*
 * Builds the record from four required text members. The || chain stops at the first failure, so
 * error names that member and the partly filled model is discarded.
 */
#include "user_data_auto_model.h"

#include "json_member.h"

using namespace json_member;

std::optional<UserDataAutoModel> UserDataAutoModel::fromJson(const QJsonObject& json, QString* error) {
    UserDataAutoModel model;
    if (!readText(json, "username_style", model.username_style, error) ||
        !readText(json, "avatar_pendant", model.avatar_pendant, error) ||
        !readText(json, "status_symbol", model.status_symbol, error) || !readText(json, "bgimg", model.bgimg, error)) {
        return std::nullopt;
    }
    return model;
}
