#include "test_screen.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

#include <cstdio>

TestScreen::TestScreen() : m_mainApp(&m_gamepad, &m_theme, &m_language, false) {
    registerMainApp(&m_mainApp);
}

bool TestScreen::show() {
    m_view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_view.setResizeMode(QQuickView::SizeRootObjectToView);
    m_view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Padbench/routes/gamepad_test/GamepadTest.qml")));
    if (m_view.status() != QQuickView::Ready) {
        for (const auto& error : m_view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return false;
    }
    m_view.resize(900, 800);
    m_view.show();
    return true;
}

QObject* findByProperty(QObject* from, const char* path) {
    QObject* object = from;
    for (const QByteArray& name : QByteArray(path).split('.'))
        object = object ? object->property(name.constData()).value<QObject*>() : nullptr;
    return object;
}
