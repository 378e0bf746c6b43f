#include "catalogue/messages_all.h"

#include <array>

namespace {

// The tables there are, by locale name. Each is built on its first use.
const MessageTable* availableTable(const QString& localeName) {
    if (localeName == u"en") {
        return &messages::english();
    }
    if (localeName == u"zh_CN") {
        return &messages::chineseChina();
    }
    return nullptr;
}

// Tables registered so far, by the locale name they were found under; kept for the whole run.
QHash<QString, const MessageTable*>& registeredTables() {
    static QHash<QString, const MessageTable*> tables;
    return tables;
}

// The name itself, then the language code alone.
std::array<QString, 2> candidateNames(const QString& localeName) {
    return {localeName, localeName.section(u'_', 0, 0)};
}

} // namespace

bool initializeMessages(const QString& localeName) {
    for (const QString& name : candidateNames(localeName)) {
        if (const MessageTable* table = availableTable(name)) {
            registeredTables().insert(name, table);
            return true;
        }
    }
    return false;
}

std::optional<QString> lookupMessage(const QString& key, const QString& localeName) {
    for (const QString& name : candidateNames(localeName)) {
        if (const MessageTable* table = registeredTables().value(name)) {
            const auto it = table->constFind(key);
            if (it != table->cend()) {
                return *it;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}
