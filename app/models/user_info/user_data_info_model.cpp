/*
 * Turns a JSON object into the user's profile record, all or nothing: members are read in a fixed
 * order and the first bad one ends the parse.
 */
#include "user_data_info_model.h"

#include "json_member.h"

using namespace json_member;

std::optional<UserDataInfoModel> UserDataInfoModel::fromJson(const QJsonObject& json, QString* error) {
    UserDataInfoModel model;
    // The kinds are strict: count_follow and count_fans must be strings, while a quoted "12" for
    // level fails with "level: not a number". Empty strings pass.
    if (!readText(json, "username", model.username, error) || !readInteger(json, "gender", model.gender, error) ||
        !readText(json, "avatar", model.avatar, error) || !readText(json, "birthday", model.birthday, error) ||
        !readInteger(json, "coin", model.coin, error) || !readInteger(json, "exp", model.exp, error) ||
        !readInteger(json, "level", model.level, error) ||
        !readInteger(json, "draw_lottery_counts", model.draw_lottery_counts, error) ||
        !readText(json, "count_follow", model.count_follow, error) ||
        !readText(json, "count_fans", model.count_fans, error) ||
        !readText(json, "description", model.description, error) || !readText(json, "games", model.games, error) ||
        !readText(json, "address", model.address, error)) {
        return std::nullopt;
    }
    return model;
}
