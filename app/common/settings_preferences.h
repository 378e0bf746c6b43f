#pragma once

#include <QString>

#include <optional>

// The user's choice of language and theme, kept across runs in the per-user preference store
// (beside "loginTime"; QSettings "padbench"/"padbench", opened per operation):
//   "language"  "zh_CN" or "en"
//   "theme"     "light", "dark", "purple", "pink" or "green"
// A value that is missing or not one of these counts as not stored. Before the first choice the
// language follows the system's (Chinese for a zh locale, English for any other) and the theme is
// the blue light one. Plain values here; providers/preferences_keeper.h ties them to the providers.
namespace uiPreferences {

inline constexpr char languageKey[] = "language";
inline constexpr char themeKey[] = "theme";

// A POSIX or Qt locale name ("zh_CN.UTF-8", "zh_TW", "zh", "en_US@euro", "C") is Chinese when its
// language part is "zh", whatever its country, encoding or modifier.
[[nodiscard]] bool isZhLocaleName(const QString& localeName);

// The system's language for messages: the first set of LC_ALL, LC_MESSAGES and LANG (the POSIX
// order), else (Windows, or none set) Qt's system locale.
[[nodiscard]] bool systemPrefersZh();

// The stored language (true: Chinese, false: English), nullopt when none is stored.
[[nodiscard]] std::optional<bool> storedIsZh();
// The stored theme's name as written (not checked against the themes), "" when none is stored.
[[nodiscard]] QString storedThemeName();

// Store one choice; a store that cannot be written is told on the console.
void storeIsZh(bool isZh);
void storeThemeName(const QString& name);

} // namespace uiPreferences
