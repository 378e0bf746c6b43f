#pragma once

#include <QString>

// The user's desktop folder, or an empty text when it cannot be told. On Windows it is the
// profile folder of "USERPROFILE" followed by "\Desktop", in native form.
[[nodiscard]] QString desktopFolder();
