#pragma once

#include "user_data_auto_model.h"
#include "user_data_foruminfo_model.h"
#include "user_data_info_model.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// "data" of the user-information response: the account and its profile.
struct UserDataModel {
    qint64 id = 0;
    QString phone;
    QString account;
    UserDataInfoModel info;
    UserDataAutoModel auth;
    UserDataForuminfoModel foruminfo;

    // Nothing when a member is missing, null or of another kind; *error then names it ("info.coin: ...").
    static std::optional<UserDataModel> fromJson(const QJsonObject& json, QString* error = nullptr);
};
