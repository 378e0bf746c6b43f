pragma Singleton
import QtQuick
import Padbench

// The current theme's colour roles (blended over 200 ms on a theme change), the body font and
// the shared shapes and styles. Controls read colours only from here.
QtObject {
    readonly property ThemeRoles roles: App.roles
    // The on-… roles are named colorOn… here: QML takes a name that starts with "on" and a
    // capital for a signal handler.
    readonly property bool isDark: roles.isDark

    readonly property color primary: roles.primary
    readonly property color colorOnPrimary: roles.onPrimary
    readonly property color primaryContainer: roles.primaryContainer
    readonly property color secondary: roles.secondary
    readonly property color colorOnSecondary: roles.onSecondary
    readonly property color secondaryContainer: roles.secondaryContainer
    readonly property color colorOnSecondaryContainer: roles.onSecondaryContainer
    readonly property color surface: roles.surface
    readonly property color colorOnSurface: roles.onSurface
    readonly property color surfaceContainerLow: roles.surfaceContainerLow
    readonly property color error: roles.error


    // The one placeholder of a figure that has no value yet, on every page.
    readonly property string noFigure: "----"

    // The body text style of the theme: medium size at weight 700.
    readonly property font body: App.theme.themeData.bodyMedium

    // kBeginBtnShape and kNavBtnShape: rounded rectangles.
    readonly property real kBeginBtnShape: 10
    readonly property real kNavBtnShape: 15

    // kSamplesBtnStyle: the selected option in secondary with its text in secondary container,
    // every other option the reverse; square corners.
    function kSamplesBtnStyle(value, selected) {
        const on = value === selected
        return {
            background: on ? secondary : secondaryContainer,
            foreground: on ? secondaryContainer : secondary,
            radius: 0
        }
    }
}
