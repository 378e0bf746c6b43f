/*
 * Offers QML a singleton of read-only strings, each property backed by a static getter. CONSTANT
 * means there is no change signal, so the values must stay the same while the program runs.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The maker's contact data for the drawer; the values live in common/settings.h.
class MakerInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString contactPhone READ contactPhone CONSTANT)
    Q_PROPERTY(QString serviceEmail READ serviceEmail CONSTANT)
    Q_PROPERTY(QString channelPage READ channelPage CONSTANT)
    Q_PROPERTY(QString websiteAddress READ websiteAddress CONSTANT)
    Q_PROPERTY(QString wechatContactLink READ wechatContactLink CONSTANT)
public:
    using QObject::QObject;
    // Static, so C++ can call it without an instance, while QML reads it through the singleton.
    [[nodiscard]] static QString contactPhone();
    [[nodiscard]] static QString serviceEmail();
    [[nodiscard]] static QString channelPage();
    [[nodiscard]] static QString websiteAddress();
    [[nodiscard]] static QString wechatContactLink();
};
