#pragma once

#include <QColor>
#include <QObject>
#include <QVariantAnimation>

#include <array>
#include <QtQml/qqmlregistration.h>

class ThemeProvider;

// The colour roles the screens use, read from the current theme. A scheme without a container
// role falls back to its base role: primary container to primary, secondary container to
// secondary, on-secondary container to on-secondary, low surface container to surface.
// A theme change blends every role from the old colour to the new one over 200 ms.
class ThemeRoles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.roles")
    Q_PROPERTY(bool isDark READ isDark NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)

public:
    static constexpr int animationMs = 200;

    explicit ThemeRoles(ThemeProvider* theme, QObject* parent = nullptr);

    [[nodiscard]] bool isDark() const;
    [[nodiscard]] QColor primary() const;
    [[nodiscard]] QColor onPrimary() const;
    [[nodiscard]] QColor primaryContainer() const;
    [[nodiscard]] QColor secondary() const;
    [[nodiscard]] QColor onSecondary() const;
    [[nodiscard]] QColor secondaryContainer() const;
    [[nodiscard]] QColor onSecondaryContainer() const;
    [[nodiscard]] QColor surface() const;
    [[nodiscard]] QColor onSurface() const;
    [[nodiscard]] QColor surfaceContainerLow() const;
    [[nodiscard]] QColor error() const;

signals:
    void changed();

private:
    enum Role { Primary, OnPrimary, PrimaryContainer, Secondary, OnSecondary, SecondaryContainer,
                OnSecondaryContainer, Surface, OnSurface, SurfaceContainerLow, Error, RoleCount };
    using Colors = std::array<QColor, RoleCount>;

    [[nodiscard]] Colors target() const;
    [[nodiscard]] QColor role(Role r) const { return m_shown[r]; }
    void retarget();

    ThemeProvider* m_theme;
    Colors m_from;
    Colors m_to;
    Colors m_shown;
    QVariantAnimation m_blend;
};
