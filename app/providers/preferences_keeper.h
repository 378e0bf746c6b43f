#pragma once

class LanguageProvider;
class ThemeProvider;

// The stored language and theme (common/settings_preferences.h) applied to the providers and kept
// as the user changes them.
namespace uiPreferences {

// Applies the stored choices, or the first-start rule for what is not stored.
void restore(ThemeProvider& theme, LanguageProvider& language);

// Stores the language and the theme each time the user changes one of them, for as long as both
// providers live.
void keep(ThemeProvider& theme, LanguageProvider& language);

} // namespace uiPreferences
