/*
 * Decodes the response envelope: the two codes, then the nested record. A body without "data"
 * yields nothing, whatever its codes say.
 */
#include "user_response_model.h"

#include "json_member.h"

using namespace json_member;

std::optional<UserResponseModel> UserResponseModel::fromJson(const QJsonObject& json, QString* error) {
    UserResponseModel model;
    QJsonObject data;
    if (!readInteger(json, "status", model.status, error) || !readInteger(json, "errorcode", model.errorcode, error) ||
        !readObject(json, "data", data, error)) {
        return std::nullopt;
    }
    std::optional<UserDataModel> decoded = UserDataModel::fromJson(data, error);
    if (!decoded) {
        // Adds the outermost key to the path, as in data.info.coin.
        nestError("data", error);
        return std::nullopt;
    }
    model.data = std::move(*decoded);
    return model;
}
