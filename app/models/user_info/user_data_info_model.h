#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// "info" of the user record: the user's profile.
struct UserDataInfoModel {
    QString username;
    qint64 gender = 0;
    QString avatar;
    QString birthday;
    qint64 coin = 0;
    qint64 exp = 0;
    qint64 level = 0;
    qint64 draw_lottery_counts = 0;
    QString count_follow;
    QString count_fans;
    QString description;
    QString games;
    QString address;

    // Nothing when a member is missing, null or of another kind; *error then names it.
    static std::optional<UserDataInfoModel> fromJson(const QJsonObject& json, QString* error = nullptr);
};
