/*
 * Reads the accessibility tree of a running application through blocking D-Bus calls. connect()
 * comes first: it registers the types the replies are decoded into and opens the accessibility
 * bus. snapshot() then finds the application's connection by process id and walks its objects from
 * the root, and treeText() turns the resulting flat list into indented text. The objects are read
 * one after another, so a snapshot of a changing screen can mix moments.
 */
#include "accessibility_tree.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

namespace {

// The registry and the applications both keep their top object at this path, so serviceOf() and
// snapshot() share it.
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
// Holds for a single call; a walk makes several for each object, so a snapshot of a stuck
// application can take much longer.
constexpr int kCallTimeoutMs = 10000;

// An (so) of AT-SPI: an object on a connection.
struct ObjectRef {
    QString service;
    QDBusObjectPath path;
};
// Only reading is needed here, but qDBusRegisterMetaType() asks for both operators. Their field
// order must be the same.
QDBusArgument& operator<<(QDBusArgument& argument, const ObjectRef& ref) {
    argument.beginStructure();
    argument << ref.service << ref.path;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectRef& ref) {
    argument.beginStructure();
    argument >> ref.service >> ref.path;
    argument.endStructure();
    return argument;
}

// Component.GetExtents's (iiii).
struct Extents {
    int x = 0, y = 0, width = 0, height = 0;
};
QDBusArgument& operator<<(QDBusArgument& argument, const Extents& e) {
    argument.beginStructure();
    argument << e.x << e.y << e.width << e.height;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, Extents& e) {
    argument.beginStructure();
    argument >> e.x >> e.y >> e.width >> e.height;
    argument.endStructure();
    return argument;
}

} // namespace

// The macro has to stand outside any namespace, and before connect() registers the types.
Q_DECLARE_METATYPE(ObjectRef)
Q_DECLARE_METATYPE(Extents)

QString AccessibleNode::describe() const {
    return QStringLiteral("%1 '%2'").arg(role, name);
}

bool AccessibilityTree::connect(QString* error) {
    qDBusRegisterMetaType<ObjectRef>();
    qDBusRegisterMetaType<QList<ObjectRef>>();
    qDBusRegisterMetaType<Extents>();
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
    if (!address.isValid()) {
        *error = QStringLiteral("no accessibility bus: ") + address.error().message();
        return false;
    }
    m_bus = QDBusConnection::connectToBus(address.value(), QStringLiteral("padbench-e2e-a11y"));
    if (!m_bus.isConnected()) {
        *error = QStringLiteral("cannot connect to the accessibility bus at ") + address.value();
        return false;
    }
    return true;
}

// Remembers the last hit, so repeated snapshots of one process skip the search. A miss is not
// remembered, so a caller can ask again until the application has joined the bus.
QString AccessibilityTree::serviceOf(qint64 pid) const {
    if (pid == m_servicePid && !m_service.isEmpty())
        return m_service;
    // The registry's desktop lists every application that joined the bus.
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"), kRoot, kAccessible,
                                                       QStringLiteral("GetChildren"));
    const QDBusReply<QList<ObjectRef>> applications = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!applications.isValid())
        return {};
    for (const ObjectRef& application : applications.value()) {
        // The registry gives connection names only; the bus itself knows the process behind each.
        // An application that left meanwhile yields an invalid reply and is passed over.
        QDBusMessage owner = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
        owner << application.service;
        const QDBusReply<uint> ownerPid = m_bus.call(owner, QDBus::Block, kCallTimeoutMs);
        if (ownerPid.isValid() && ownerPid.value() == pid) {
            m_service = application.service;
            m_servicePid = pid;
            return m_service;
        }
    }
    return {};
}

QList<AccessibleNode> AccessibilityTree::snapshot(qint64 pid) const {
    QList<AccessibleNode> nodes;
    const QString service = serviceOf(pid);
    if (!service.isEmpty())
        walk(service, kRoot, 0, &nodes);
    return nodes;
}

// Visits a node before its children. A shown node costs six blocking calls, a hidden one just
// GetState, and its whole subtree is skipped with it.
void AccessibilityTree::walk(const QString& service, const QString& path, int depth,
                             QList<AccessibleNode>* out) const {
    auto call = [&](const QString& interface, const QString& method, const QVariantList& args = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(args);
        return m_bus.call(message, QDBus::Block, kCallTimeoutMs);
    };
    AccessibleNode node;
    node.service = service;
    node.path = path;
    node.depth = depth;
    const QDBusReply<QList<uint>> states = call(kAccessible, QStringLiteral("GetState"));
    if (!states.isValid())
        return; // gone meanwhile
    // The states come as 32-bit words, the low one first: Showing (25) is bit 25 of word 0, and
    // state 33 would be bit 1 of word 1. The cast comes before the shift because shifting a 32-bit
    // value by 32 is undefined.
    for (int i = 0; i < states.value().size() && i < 2; ++i)
        node.states |= quint64(states.value().at(i)) << (32 * i);
    // The application's root has no showing state of its own; below it, hidden objects and their
    // children are left out, as a screen reader passes them by.
    if (depth > 0 && !node.has(AccessibleNode::Showing))
        return;
    const QDBusReply<QString> role = call(kAccessible, QStringLiteral("GetRoleName"));
    // From here on a failed reply just leaves its field empty; the node is still listed.
    node.role = role.value();
    // Qt's bridge answers Get for one property at a time (not GetAll).
    auto property = [&](const QString& name) {
        const QDBusReply<QDBusVariant> reply =
            call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {kAccessible, name});
        return reply.value().variant().toString();
    };
    node.name = property(QStringLiteral("Name"));
    node.description = property(QStringLiteral("Description"));
    // Coordinate type 0 asks for positions on the screen, not in the window. It must be a uint,
    // since the type of the argument is part of the D-Bus signature.
    const QDBusMessage extents =
        call(QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"), {uint(0)});
    // An object without the Component interface answers with an error and keeps an empty
    // rectangle.
    if (extents.type() == QDBusMessage::ReplyMessage && !extents.arguments().isEmpty()) {
        Extents e;
        extents.arguments().constFirst().value<QDBusArgument>() >> e;
        node.extents = QRect(e.x, e.y, e.width, e.height);
    }
    out->append(node);
    const QDBusReply<QList<ObjectRef>> children = call(kAccessible, QStringLiteral("GetChildren"));
    // The child's own connection is used, since a reference names both connection and path. If
    // GetChildren failed, the list is empty and the node counts as a leaf.
    for (const ObjectRef& child : children.value())
        walk(child.service, child.path.path(), depth + 1, out);
}

// A button at depth 1 might read "  push button 'Start' at 10,20 80x24 [focusable]". A focused
// node shows [focused] alone, as that implies the other.
QString treeText(const QList<AccessibleNode>& nodes) {
    QString text;
    for (const AccessibleNode& node : nodes) {
        text += QString(node.depth * 2, u' ') + node.describe();
        if (!node.description.isEmpty())
            text += QStringLiteral(" (%1)").arg(node.description);
        const QRect& e = node.extents;
        text += QStringLiteral(" at %1,%2 %3x%4").arg(e.x()).arg(e.y()).arg(e.width()).arg(e.height());
        if (node.has(AccessibleNode::Focused))
            text += QStringLiteral(" [focused]");
        else if (node.has(AccessibleNode::Focusable))
            text += QStringLiteral(" [focusable]");
        if (node.on())
            text += QStringLiteral(" [on]");
        text += u'\n';
    }
    return text;
}
