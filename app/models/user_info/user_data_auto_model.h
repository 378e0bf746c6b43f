#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// "auth" of the user record: how the user's name and avatar are decorated.
struct UserDataAutoModel {
    QString username_style;
    QString avatar_pendant;
    QString status_symbol;
    QString bgimg;

    // Nothing when a member is missing, null or of another kind; *error then names it.
    static std::optional<UserDataAutoModel> fromJson(const QJsonObject& json, QString* error = nullptr);
};
