#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// The keys by which the keyboard reaches the notice bar, taken from the window before any control
// sees them (a popup is a fence that the focus chain does not cross, and Tab never gets past the
// control that has the focus): F6, and Tab on the window's last control or Shift+Tab on its first.
// While `enabled`, the window of `item` hands them here as signals and nothing else sees them.
class NoticeKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Any item of the window whose keys are taken.
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    // Whether Tab and Shift+Tab at the ends of the chain are taken (F6 always is).
    Q_PROPERTY(bool takesTab READ takesTab WRITE setTakesTab NOTIFY takesTabChanged)
public:
    explicit NoticeKeys(QObject* parent = nullptr);
    ~NoticeKeys() override;

    [[nodiscard]] QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    [[nodiscard]] bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    [[nodiscard]] bool takesTab() const { return m_takesTab; }
    void setTakesTab(bool takes);

    // The first and the last control of the window's focus chain (outside popups), or null.
    Q_INVOKABLE QQuickItem* firstInWindow() const;
    Q_INVOKABLE QQuickItem* lastInWindow() const;

signals:
    void itemChanged();
    void enabledChanged();
    void takesTabChanged();
    void f6Pressed();
    // Tab on the window's last control, Shift+Tab on its first: on into the bar.
    void tabPastLast();
    void backtabPastFirst();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch();
    [[nodiscard]] QQuickItem* windowRoot() const;

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    bool m_enabled = false;
    bool m_takesTab = true;
};
