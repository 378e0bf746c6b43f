#pragma once

#include "catalogue/s.h"
#include "providers/theme_data.h"

#include <QColor>
#include <QObject>
#include <QStringList>

// The app-wide colour theme. Every start begins with the blue light theme; the choice is not stored.
class ThemeProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isDark READ isDark NOTIFY themeChanged)
    Q_PROPERTY(ThemeType themeType READ themeType NOTIFY themeChanged)
    Q_PROPERTY(ThemeData themeData READ themeData NOTIFY themeChanged)
    // The menu names of the themes in the order of ThemeType, in the language of the catalogue
    // last given to setThemeMap; empty until then.
    Q_PROPERTY(QStringList themeNames READ themeNames NOTIFY themeNamesChanged)

public:
    enum class ThemeType { light, dark, purple, pink, green };
    Q_ENUM(ThemeType)

    explicit ThemeProvider(QObject* parent = nullptr);

    [[nodiscard]] bool isDark() const { return m_isDark; }
    [[nodiscard]] ThemeType themeType() const { return m_themeType; }
    [[nodiscard]] const ThemeData& themeData() const { return m_themeData; }
    [[nodiscard]] QStringList themeNames() const { return m_themeNames; }

    // Makes the theme current; emits themeChanged when it differs from the current one.
    Q_INVOKABLE void setTheme(ThemeType type);
    // Refills themeNames from the catalogue. The screens call it whenever they draw the theme menu,
    // so it leaves themeChanged alone and emits themeNamesChanged only when a name really changes.
    Q_INVOKABLE void setThemeMap(S* catalogue);

    // The font family of every text: the first installed of a list that covers Latin and Chinese.
    [[nodiscard]] static QString bodyFamily();

signals:
    void themeChanged();
    void themeNamesChanged();

private:
    [[nodiscard]] static ThemeData _themeCustom(QColor seed, bool isDark);

    bool m_isDark = false;
    ThemeType m_themeType = ThemeType::light;
    ThemeData m_themeData;
    QStringList m_themeNames;
};
