#pragma once

#include "user_data_model.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The whole body of the account service's user-information response.
struct UserResponseModel {
    qint64 status = 0;
    qint64 errorcode = 0;
    UserDataModel data;

    // Nothing when a member is missing, null or of another kind; *error then names it
    // with its path ("data.info.coin: not a number").
    static std::optional<UserResponseModel> fromJson(const QJsonObject& json, QString* error = nullptr);
};
