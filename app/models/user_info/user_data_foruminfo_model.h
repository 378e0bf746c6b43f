#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// "foruminfo" of the user record.
struct UserDataForuminfoModel {
    qint64 count = 0;
    QString hot_count;

    // Nothing when a member is missing, null or of another kind; *error then names it.
    static std::optional<UserDataForuminfoModel> fromJson(const QJsonObject& json, QString* error = nullptr);
};
