#pragma once

#include <QDBusConnection>
#include <QList>
#include <QRect>
#include <QString>

// One object of an application's accessibility tree as a screen reader meets it over AT-SPI: its
// role, name and states, and where it is on the screen.
struct AccessibleNode {
    // AT-SPI's state numbers (AtspiStateType) that the tests look at.
    enum State {
        Checked = 4,
        Pressed = 20,
        Enabled = 8,
        Focusable = 11,
        Focused = 12,
        Selected = 23,
        Showing = 25,
    };

    QString service; // the application's connection on the accessibility bus
    QString path;    // the object's path there
    QString role;    // AT-SPI's role name: "push button", "page tab", "label", "alert", ...
    QString name;
    QString description;
    quint64 states = 0;
    QRect extents; // on the screen
    int depth = 0;

    [[nodiscard]] bool has(State state) const { return (states >> state) & 1U; }
    // On: a checked box, the selected tab or a toggle button that is down (Qt tells the last as
    // pressed).
    [[nodiscard]] bool on() const { return has(Checked) || has(Selected) || has(Pressed); }
    // Focusable, showing and enabled: a control the keyboard can reach.
    [[nodiscard]] bool reachable() const { return has(Focusable) && has(Showing) && has(Enabled); }
    // "role 'name'" for messages.
    [[nodiscard]] QString describe() const;
};

// A client of the session's accessibility bus (AT-SPI over D-Bus), the same tree Orca reads:
// finds an application by its process and reads its tree.
class AccessibilityTree {
public:
    // Asks the session bus for the accessibility bus (starting it if needed) and connects to it.
    bool connect(QString* error);
    [[nodiscard]] bool connected() const { return m_bus.isConnected(); }

    // Every object of the application of process `pid` that is showing, depth first (the root
    // first); empty while the application is not on the bus.
    [[nodiscard]] QList<AccessibleNode> snapshot(qint64 pid) const;

private:
    [[nodiscard]] QString serviceOf(qint64 pid) const;
    void walk(const QString& service, const QString& path, int depth, QList<AccessibleNode>* out) const;

    QDBusConnection m_bus{QString()};
    mutable QString m_service;
    mutable qint64 m_servicePid = 0;
};

// The tree as text, an object a line, indented by depth (for a failing step's artefacts).
[[nodiscard]] QString treeText(const QList<AccessibleNode>& nodes);
