#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Message key → text.
using MessageTable = QHash<QString, QString>;

namespace messages {
[[nodiscard]] const MessageTable& english();
[[nodiscard]] const MessageTable& chineseChina();
} // namespace messages

// Registers the table for the locale name, trying the name and then its language alone ("en_US"
// finds "en"). Returns false, registering nothing, when neither has a table.
bool initializeMessages(const QString& localeName);

// The key's text in the tables registered so far, for the locale name or else its language alone.
[[nodiscard]] std::optional<QString> lookupMessage(const QString& key, const QString& localeName);
