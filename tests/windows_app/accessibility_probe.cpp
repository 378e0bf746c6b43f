// An accessibility probe linked into the test-only padbench.exe (never into the shipped one), for
// the wine test: wine has no accessibility bridge that a test could read from outside, so the app
// writes its own accessible tree, the one a screen reader would be given, when the test asks.
//
// With PADBENCH_PROBE_DIR naming a folder, a timer on the user-interface thread looks for a file
// "request" there every 100 ms. When it is there, the probe writes "tree.json" (replaced as a whole)
// and then removes the request. The file holds a JSON array of the objects that are showing, depth
// first from each window's root, each {"depth", "role", "name", "description", "x", "y", "width",
// "height", "states"}: the rectangle in screen coordinates, the role named as Qt's AT-SPI bridge
// names it on Linux ("push button", "list item", ...), so that the names and roles the Linux
// end-to-end tests use hold here too. An object that is not showing (invisible or off screen) is
// left out with its children, as a screen reader passes it by.
//
// Qt Quick's controls name themselves for accessibility only once a client has asked for it: on
// Windows that is the WM_GETOBJECT a screen reader sends, and the probe sends one to each window
// the first time it sees it.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QSaveFile>
#include <QTimer>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
// UI Automation's object id for the root of a window (uiautomationcoreapi.h).
constexpr LPARAM kUiaRootObjectId = -25;
#endif

namespace {

// The names of Qt's AT-SPI bridge (qspiaccessiblebridge.cpp) for the roles an app like this has.
QString roleName(QAccessible::Role role) {
    static const QHash<int, QString> names = {
        {QAccessible::TitleBar, QStringLiteral("title bar")},
        {QAccessible::MenuBar, QStringLiteral("menu bar")},
        {QAccessible::ScrollBar, QStringLiteral("scroll bar")},
        {QAccessible::AlertMessage, QStringLiteral("alert message")},
        {QAccessible::Window, QStringLiteral("frame")},
        {QAccessible::Client, QStringLiteral("filler")},
        {QAccessible::PopupMenu, QStringLiteral("popup menu")},
        {QAccessible::MenuItem, QStringLiteral("menu item")},
        {QAccessible::ToolTip, QStringLiteral("tool tip")},
        {QAccessible::Application, QStringLiteral("application")},
        {QAccessible::Document, QStringLiteral("document")},
        {QAccessible::Pane, QStringLiteral("panel")},
        {QAccessible::Chart, QStringLiteral("chart")},
        {QAccessible::Dialog, QStringLiteral("dialog")},
        {QAccessible::Border, QStringLiteral("frame")},
        {QAccessible::Grouping, QStringLiteral("panel")},
        {QAccessible::Separator, QStringLiteral("separator")},
        {QAccessible::ToolBar, QStringLiteral("tool bar")},
        {QAccessible::StatusBar, QStringLiteral("status bar")},
        {QAccessible::Table, QStringLiteral("table")},
        {QAccessible::ColumnHeader, QStringLiteral("column header")},
        {QAccessible::RowHeader, QStringLiteral("row header")},
        {QAccessible::Column, QStringLiteral("column")},
        {QAccessible::Row, QStringLiteral("row")},
        {QAccessible::Cell, QStringLiteral("cell")},
        {QAccessible::Link, QStringLiteral("link")},
        {QAccessible::List, QStringLiteral("list")},
        {QAccessible::ListItem, QStringLiteral("list item")},
        {QAccessible::Tree, QStringLiteral("tree")},
        {QAccessible::TreeItem, QStringLiteral("tree item")},
        {QAccessible::PageTab, QStringLiteral("page tab")},
        {QAccessible::PropertyPage, QStringLiteral("property page")},
        {QAccessible::Indicator, QStringLiteral("indicator")},
        {QAccessible::Graphic, QStringLiteral("graphic")},
        {QAccessible::StaticText, QStringLiteral("label")},
        {QAccessible::EditableText, QStringLiteral("text")},
        {QAccessible::PushButton, QStringLiteral("push button")},
        {QAccessible::CheckBox, QStringLiteral("check box")},
        {QAccessible::RadioButton, QStringLiteral("radio button")},
        {QAccessible::ComboBox, QStringLiteral("combo box")},
        {QAccessible::ProgressBar, QStringLiteral("progress bar")},
        {QAccessible::Dial, QStringLiteral("dial")},
        {QAccessible::Slider, QStringLiteral("slider")},
        {QAccessible::SpinBox, QStringLiteral("spin box")},
        {QAccessible::Canvas, QStringLiteral("canvas")},
        {QAccessible::ButtonDropDown, QStringLiteral("button with drop down")},
        {QAccessible::ButtonMenu, QStringLiteral("button menu")},
        {QAccessible::PageTabList, QStringLiteral("page tab list")},
        {QAccessible::LayeredPane, QStringLiteral("layered pane")},
        {QAccessible::Paragraph, QStringLiteral("paragraph")},
        {QAccessible::Section, QStringLiteral("section")},
        {QAccessible::Heading, QStringLiteral("heading")},
        {QAccessible::Note, QStringLiteral("note")},
        {QAccessible::Notification, QStringLiteral("notification")},
    };
    const auto name = names.constFind(role);
    if (name != names.constEnd())
        return *name;
    // Any other: Qt's own name of the role.
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role)).toLower();
}

QJsonArray stateNames(const QAccessible::State& state) {
    QJsonArray names;
    const std::pair<bool, const char*> flags[] = {
        {bool(state.focused), "focused"},   {bool(state.focusable), "focusable"}, {bool(state.checked), "checked"},
        {bool(state.pressed), "pressed"},   {bool(state.selected), "selected"},   {bool(state.disabled), "disabled"},
        {bool(state.editable), "editable"}, {bool(state.modal), "modal"},
    };
    for (const auto& [set, name] : flags)
        if (set)
            names.append(QLatin1String(name));
    return names;
}

void walk(QAccessibleInterface* object, int depth, QJsonArray* out) {
    if (!object || !object->isValid() || depth > 64)
        return;
    const QAccessible::State state = object->state();
    if (depth > 0 && (state.invisible || state.offscreen))
        return;
    const QRect r = object->rect();
    out->append(QJsonObject{
        {QStringLiteral("depth"), depth},
        {QStringLiteral("role"), roleName(object->role())},
        {QStringLiteral("name"), object->text(QAccessible::Name)},
        {QStringLiteral("description"), object->text(QAccessible::Description)},
        {QStringLiteral("x"), r.x()},
        {QStringLiteral("y"), r.y()},
        {QStringLiteral("width"), r.width()},
        {QStringLiteral("height"), r.height()},
        {QStringLiteral("states"), stateNames(state)},
    });
    const int count = object->childCount();
    for (int i = 0; i < count; ++i)
        walk(object->child(i), depth + 1, out);
}

class AccessibilityProbe : public QObject {
public:
    explicit AccessibilityProbe(const QString& folder) : QObject(QCoreApplication::instance()), m_folder(folder) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &AccessibilityProbe::poll);
        timer->start(100);
    }

private:
    void poll() {
        const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
        for (QWindow* window : windows)
            askForAccessibility(window);
        if (!QFile::exists(m_folder.filePath(QStringLiteral("request"))))
            return;
        QJsonArray tree;
        for (QWindow* window : windows)
            if (window->isVisible())
                walk(window->accessibleRoot(), 0, &tree);
        QSaveFile file(m_folder.filePath(QStringLiteral("tree.json")));
        if (file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(tree).toJson()) >= 0 && file.commit())
            QFile::remove(m_folder.filePath(QStringLiteral("request")));
    }

    // As a screen reader does on first meeting a window.
    void askForAccessibility(QWindow* window) {
        if (!window->isVisible() || window->property(kAsked).toBool())
            return;
        window->setProperty(kAsked, true);
#ifdef Q_OS_WIN
        SendMessageW(reinterpret_cast<HWND>(window->winId()), WM_GETOBJECT, 0, kUiaRootObjectId);
#endif
    }

    static constexpr const char* kAsked = "padbenchProbeAsked";
    QDir m_folder;
};

void startProbe() {
    const QString folder = qEnvironmentVariable("PADBENCH_PROBE_DIR");
    if (folder.isEmpty())
        return;
    // Once the event loop runs: the application object is still being made here.
    QTimer::singleShot(0, QCoreApplication::instance(), [folder] { new AccessibilityProbe(folder); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
