#include "ui/notice_keys.h"

#include <QKeyEvent>
#include <QQuickWindow>

NoticeKeys::NoticeKeys(QObject* parent) : QObject(parent) {}

NoticeKeys::~NoticeKeys() {
    if (m_window)
        m_window->removeEventFilter(this);
}

void NoticeKeys::setItem(QQuickItem* item) {
    if (item == m_item)
        return;
    if (m_item)
        disconnect(m_item, &QQuickItem::windowChanged, this, &NoticeKeys::watch);
    m_item = item;
    if (m_item)
        connect(m_item, &QQuickItem::windowChanged, this, &NoticeKeys::watch);
    watch();
    emit itemChanged();
}

void NoticeKeys::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    watch();
    emit enabledChanged();
}

void NoticeKeys::setTakesTab(bool takes) {
    if (takes == m_takesTab)
        return;
    m_takesTab = takes;
    emit takesTabChanged();
}

// The filter sits on the window only while it is wanted.
void NoticeKeys::watch() {
    QQuickWindow* window = m_enabled && m_item ? m_item->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

QQuickItem* NoticeKeys::windowRoot() const {
    return m_window ? m_window->contentItem() : nullptr;
}

QQuickItem* NoticeKeys::firstInWindow() const {
    QQuickItem* root = windowRoot();
    QQuickItem* first = root ? root->nextItemInFocusChain(true) : nullptr;
    return first == root ? nullptr : first;
}

QQuickItem* NoticeKeys::lastInWindow() const {
    QQuickItem* root = windowRoot();
    QQuickItem* last = root ? root->nextItemInFocusChain(false) : nullptr;
    return last == root ? nullptr : last;
}

bool NoticeKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_F6 && modifiers == Qt::NoModifier) {
        emit f6Pressed();
        return true;
    }
    if (!m_takesTab || (modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const bool backwards = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (modifiers & Qt::ShiftModifier));
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    QQuickItem* focus = m_window->activeFocusItem();
    if (!focus || focus == windowRoot())
        return false;
    // The chain wraps from this control: past its end (or its start) the bar comes first.
    if (backwards ? focus->nextItemInFocusChain(false) == lastInWindow()
                  : focus->nextItemInFocusChain(true) == firstInWindow()) {
        if (backwards)
            emit backtabPastFirst();
        else
            emit tabPastLast();
        return true;
    }
    return false;
}
