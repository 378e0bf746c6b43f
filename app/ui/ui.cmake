# The screens: one QML module "Padbench" in the static library padbench_ui, on top of padbench_core.
#
# This file is the one place that lists the screens. A later page adds its QML files to
# PADBENCH_QML_FILES and its QML glue (C++ types with QML_ELEMENT) to PADBENCH_QML_SOURCES, each
# kept in the folder of its screen (routes/gamepad_test/<page>/, routes/login/, controls/); the
# page then goes into PageIndex.qml (test pages) or the route table of ui/MainApp.qml (login).
# Every QML file imports Padbench to reach the types of the other folders.
# Charts: the pace charts, whose series are filled from C++ (PaceChartFeed), and the report-rate
# distribution charts, painted whole by C++ items.

set(PADBENCH_QML_FILES
    ui/MainApp.qml
    controls/Style.qml
    controls/Notice.qml
    controls/Icon.qml
    controls/BeginButton.qml
    controls/TipsView.qml
    controls/DividerVertical.qml
    controls/ResultCard.qml
    controls/SnackBar.qml
    controls/StandingNotice.qml
    controls/SamplesButton.qml
    controls/TitleBar.qml
    controls/TitleBarButton.qml
    controls/Logo.qml
    controls/NavButton.qml
    controls/KorvanDrawer.qml
    controls/FocusRing.qml
    controls/Elevation.qml
    controls/HistoryView.qml
    controls/NamedText.qml
    controls/CardButton.qml
    controls/PageBody.qml
    controls/SecretInput.qml
    controls/PasswordDialog.qml
    routes/login/LoginPage.qml
    routes/login/LoginBody.qml
    routes/login/LoginPageLeftView.qml
    routes/login/LoginMethodGroup.qml
    routes/login/LoginTextField.qml
    routes/login/PhoneTextField.qml
    routes/login/PwdTextField.qml
    routes/login/LoginButton.qml
    routes/login/ExitButton.qml
    routes/login/LocalCodeButton.qml
    routes/login/ResetPasswordDialog.qml
    routes/gamepad_test/GamepadTest.qml
    routes/gamepad_test/MainBody.qml
    routes/gamepad_test/PageIndex.qml
    routes/gamepad_test/ControllerDrawing.qml
    routes/gamepad_test/PadUnderTestLabel.qml
    routes/gamepad_test/fix_joystick_list/JoystickNameList.qml
    routes/gamepad_test/fix_joystick_list/JoystickListView.qml
    routes/gamepad_test/fix_joystick_list/GamePadNameCard.qml
    routes/gamepad_test/pollrate/LeftStickPaint.qml
    routes/gamepad_test/pollrate/LeftJoystickPaintView.qml
    routes/gamepad_test/pollrate/JoystickLSMove.qml
    routes/gamepad_test/pollrate/PagePollRate.qml
    routes/gamepad_test/pollrate/SamplesBtn.qml
    routes/gamepad_test/pollrate/DurationList.qml
    routes/gamepad_test/pollrate/PollRateResultCard.qml
    routes/gamepad_test/pollrate/PollrateButtonBegin.qml
    routes/gamepad_test/pollrate/ViewDistribution.qml
    routes/gamepad_test/pollrate/PollrateDistributionView.qml
    routes/gamepad_test/pollrate/DistributionFiguresCard.qml
    routes/gamepad_test/rumble/PageRumbleTest.qml
    routes/gamepad_test/rumble/TriggerProgress.qml
    routes/gamepad_test/rumble/MotorBtnGroup.qml
    routes/gamepad_test/rumble/JoystickMotorView.qml
    routes/gamepad_test/resolution/PageResolutionTest.qml
    routes/gamepad_test/resolution/AxisBtnGroup.qml
    routes/gamepad_test/resolution/SamplesBtnGroup.qml
    routes/gamepad_test/resolution/ResolutionBeginButton.qml
    routes/gamepad_test/resolution/ResolutionList.qml
    routes/gamepad_test/resolution/ResolutionResultBox.qml
    routes/gamepad_test/resolution/PaceChart.qml
    routes/gamepad_test/resolution/JoystickChart.qml
    routes/gamepad_test/resolution/ViewDetailChart.qml
    routes/gamepad_test/resolution/JoystickChartBig.qml
    routes/gamepad_test/stick_check/DeadZonePanel.qml
    routes/gamepad_test/stick_check/FigureLine.qml
    routes/gamepad_test/stick_check/MeasureHeader.qml
    routes/gamepad_test/stick_check/PageStickCheck.qml
    routes/gamepad_test/stick_check/SnapbackPanel.qml
    routes/gamepad_test/stick_check/StickPanel.qml
    routes/gamepad_test/stick_check/TriggerResolutionPanel.qml
    routes/gamepad_test/stick_check/StoredStickView.qml
    routes/gamepad_test/buttons/PageButtons.qml
    routes/gamepad_test/buttons/PadButton.qml
    routes/gamepad_test/buttons/TriggerBar.qml
    routes/gamepad_test/buttons/StoredButtonsView.qml
    routes/gamepad_test/latency/PageLatency.qml
    routes/gamepad_test/latency/ButtonsModeSwitch.qml
    routes/gamepad_test/latency/LatencyFigureCard.qml
    routes/gamepad_test/latency/StoredLatencyView.qml
)
set(PADBENCH_QML_SOURCES
    ui/app_start.cpp ui/app_start.h
    ui/main_app.cpp ui/main_app.h
    ui/maker_info.cpp ui/maker_info.h
    ui/notice_keys.cpp ui/notice_keys.h
    ui/qml_types.h
    ui/qr_code_item.cpp ui/qr_code_item.h
    ui/routes.h
    ui/theme_roles.cpp ui/theme_roles.h
    ui/window_manager.cpp ui/window_manager.h
    routes/gamepad_test/pollrate/ui/interval_plot_item.cpp routes/gamepad_test/pollrate/ui/interval_plot_item.h
    routes/gamepad_test/pollrate/ui/interval_histogram_item.cpp routes/gamepad_test/pollrate/ui/interval_histogram_item.h
    routes/gamepad_test/pollrate/ui/interval_scatter_item.cpp routes/gamepad_test/pollrate/ui/interval_scatter_item.h
    routes/gamepad_test/pollrate/ui/pollrate_types.h
    history/ui/histogram_overlay_item.cpp history/ui/histogram_overlay_item.h
    routes/gamepad_test/resolution/ui/pace_chart_feed.cpp routes/gamepad_test/resolution/ui/pace_chart_feed.h
    routes/gamepad_test/resolution/ui/pace_types.h
    routes/gamepad_test/stick_check/ui/stick_check_types.h
    routes/gamepad_test/stick_check/ui/stick_plot.cpp routes/gamepad_test/stick_check/ui/stick_plot.h
    routes/gamepad_test/buttons/ui/button_check_types.h
    routes/gamepad_test/latency/ui/latency_types.h
    routes/gamepad_test/latency/ui/latency_chart.cpp routes/gamepad_test/latency/ui/latency_chart.h
)
set_source_files_properties(controls/Style.qml controls/Notice.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)

qt_add_library(padbench_ui STATIC)
qt_add_qml_module(padbench_ui
    URI Padbench
    VERSION 1.0
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Padbench
    RESOURCE_PREFIX /qt/qml
    QML_FILES ${PADBENCH_QML_FILES}
    SOURCES ${PADBENCH_QML_SOURCES}
)
# The generated type registrations include the glue headers by their bare names.
target_include_directories(padbench_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ui ${CMAKE_CURRENT_SOURCE_DIR}/routes/gamepad_test/resolution/ui
            ${CMAKE_CURRENT_SOURCE_DIR}/routes/gamepad_test/pollrate/ui ${CMAKE_CURRENT_SOURCE_DIR}/history/ui
            ${CMAKE_CURRENT_SOURCE_DIR}/routes/gamepad_test/stick_check/ui
            ${CMAKE_CURRENT_SOURCE_DIR}/routes/gamepad_test/buttons/ui
            ${CMAKE_CURRENT_SOURCE_DIR}/routes/gamepad_test/latency/ui)
# Widgets for QApplication: the chart component of the pace page needs it.
target_link_libraries(padbench_ui PUBLIC padbench_core Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Widgets Qt6::Charts
    PRIVATE padbench_qrcodegen)
