#pragma once

// A home folder of the test's own, made the user's home for this process and its children: HOME
// and XDG_CONFIG_HOME point into it, and its config folder is empty, so the desktop folder the
// exports write to is <home>/Desktop (on Linux the desktop is XDG_DESKTOP_DIR of the user-dirs
// file under XDG_CONFIG_HOME, else $HOME/Desktop). The folder goes when the object does.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class TemporaryHome {
public:
    TemporaryHome() {
        if (!m_home.isValid())
            return;
        QDir(m_home.path()).mkpath(QStringLiteral("config"));
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        m_ready = emptyDesktop();
    }

    [[nodiscard]] bool isValid() const { return m_ready; }
    [[nodiscard]] QString desktop() const { return m_home.filePath(QStringLiteral("Desktop")); }

    // The desktop folder again, empty.
    [[nodiscard]] bool emptyDesktop() const {
        return QDir(desktop()).removeRecursively() && QDir().mkpath(desktop());
    }

private:
    QTemporaryDir m_home;
    bool m_ready = false;
};
