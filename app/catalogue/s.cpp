#include "catalogue/s.h"

#include "catalogue/messages_all.h"

#include <algorithm>
#include <vector>

namespace {

// Shared by every S: the texts depend on the process, not on the object that reads them.
QString& currentName() {
    static QString name;
    return name;
}

std::vector<S*>& liveCatalogues() {
    static std::vector<S*> catalogues;
    return catalogues;
}

} // namespace

S::S(QObject* parent) : QObject(parent) {
    liveCatalogues().push_back(this);
}

S::~S() {
    std::erase(liveCatalogues(), this);
}

void S::load(const AppLocale& locale) {
    const QString name = locale.name();
    initializeMessages(name);
    if (name == currentName()) {
        return;
    }
    currentName() = name;
    // Copied: a slot may create or delete catalogues.
    const std::vector<S*> catalogues = liveCatalogues();
    for (S* catalogue : catalogues) {
        emit catalogue->textsChanged();
    }
}

QString S::currentLocaleName() {
    return currentName();
}

QString S::text(const QString& key) {
    if (std::optional<QString> found = lookupMessage(key, currentName())) {
        return *found;
    }
    return messages::english().value(key);
}
