/*
 * Keeps the colours on screen in m_shown and moves them towards the theme's colours when the theme
 * changes. A change calls retarget, which sets both ends of the blend and starts the animation;
 * each animation step then recomputes m_shown and emits changed, so the getters return the blended
 * colours.
 */
#include "ui/theme_roles.h"

#include "providers/theme_provider.h"

namespace {

// An invalid QColor marks a role that the scheme leaves unset.
QColor orBase(const QColor& role, const QColor& base) {
    return role.isValid() ? role : base;
}

// Linear per channel, alpha included: 0.2 to 0.8 at t = 0.5 gives 0.5.
QColor blend(const QColor& from, const QColor& to, qreal t) {
    const auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

} // namespace

ThemeRoles::ThemeRoles(ThemeProvider* theme, QObject* parent) : QObject(parent), m_theme(theme) {
    // All three start equal, so the first colours appear without a blend. This needs m_theme set
    // and not null, as target() dereferences it.
    m_from = m_to = m_shown = target();
    m_blend.setDuration(animationMs);
    m_blend.setStartValue(0.0);
    m_blend.setEndValue(1.0);
    connect(&m_blend, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal t = value.toReal();
        for (int r = 0; r < RoleCount; ++r)
            m_shown[r] = blend(m_from[r], m_to[r], t);
        emit changed();
    });
    connect(theme, &ThemeProvider::themeChanged, this, &ThemeRoles::retarget);
}

// The order must match the Role enum, since the array is indexed by it; a swapped entry would
// compile and show the wrong colour.
ThemeRoles::Colors ThemeRoles::target() const {
    const ColorScheme& s = m_theme->themeData().colorScheme;
    return {s.primary,
            s.onPrimary,
            orBase(s.primaryContainer, s.primary),
            s.secondary,
            s.onSecondary,
            orBase(s.secondaryContainer, s.secondary),
            orBase(s.onSecondaryContainer, s.onSecondary),
            s.surface,
            s.onSurface,
            orBase(s.surfaceContainerLow, s.surface),
            s.error};
}

void ThemeRoles::retarget() {
    // From whatever is on screen now, also in the middle of a blend.
    m_blend.stop();
    m_from = m_shown;
    // Both ends must be set before start(), which can already trigger a step that reads them.
    m_to = target();
    m_blend.start();
    // isDark is not blended and switches at once, so its readers are told here without waiting for
    // a step.
    emit changed();
}

bool ThemeRoles::isDark() const { return m_theme->isDark(); }
QColor ThemeRoles::primary() const { return role(Primary); }
QColor ThemeRoles::onPrimary() const { return role(OnPrimary); }
QColor ThemeRoles::primaryContainer() const { return role(PrimaryContainer); }
QColor ThemeRoles::secondary() const { return role(Secondary); }
QColor ThemeRoles::onSecondary() const { return role(OnSecondary); }
QColor ThemeRoles::secondaryContainer() const { return role(SecondaryContainer); }
QColor ThemeRoles::onSecondaryContainer() const { return role(OnSecondaryContainer); }
QColor ThemeRoles::surface() const { return role(Surface); }
QColor ThemeRoles::onSurface() const { return role(OnSurface); }
QColor ThemeRoles::surfaceContainerLow() const { return role(SurfaceContainerLow); }
QColor ThemeRoles::error() const { return role(Error); }
