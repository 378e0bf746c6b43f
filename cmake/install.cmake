# What `cmake --install` puts where.
#
# Both programs go to bin: padbench starts stickprobe from its own folder, on Linux and on Windows
# alike (stickprobe's rule is in sampler/). On Linux the desktop entry, the icon and the AppStream
# metainfo follow the freedesktop layout; on Windows Qt and the other DLLs are deployed beside the
# programs.
include(GNUInstallDirs)

install(TARGETS padbench RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Where the AppStream metainfo says the screenshots of docs/screenshots are published.
set(PADBENCH_SCREENSHOT_BASE "https://www.korvan.example/padbench/screenshots/" CACHE STRING
    "Web folder that holds the screenshots of docs/screenshots, with a trailing slash")

set(PADBENCH_LICENSE_FILE "${PROJECT_SOURCE_DIR}/LICENSE" CACHE FILEPATH "Licence text shipped with the programs")
if(NOT EXISTS "${PADBENCH_LICENSE_FILE}")
    message(STATUS "No licence file (${PADBENCH_LICENSE_FILE}): none is installed")
endif()

if(UNIX AND NOT APPLE)
    set(desktop_dir ${CMAKE_BINARY_DIR}/desktop)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/padbench.desktop.in
        ${desktop_dir}/${PADBENCH_APP_ID}.desktop @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/padbench.metainfo.xml.in
        ${desktop_dir}/${PADBENCH_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${desktop_dir}/${PADBENCH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${desktop_dir}/${PADBENCH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # Read access to the hidraw nodes of controllers with a motion sensor (udev reads
    # /usr/lib/udev/rules.d on Debian).
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/70-padbench-controllers.rules
        DESTINATION lib/udev/rules.d)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/padbench.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${PADBENCH_APP_ID}.svg)
    if(EXISTS "${PADBENCH_LICENSE_FILE}")
        # Debian's place and name for it.
        install(FILES "${PADBENCH_LICENSE_FILE}" DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
    endif()
endif()

if(WIN32)
    # Qt's libraries and plugins, the QML modules the screens import, the DLLs of SDL2 and
    # QtKeychain and the compiler's runtime, all beside the programs in bin: the folder runs on a
    # Windows that has none of them.
    if(CMAKE_CROSSCOMPILING)
        # windeployqt exists only on Windows: cmake/windows-deploy.cmake does its work.
        include(${CMAKE_CURRENT_LIST_DIR}/windows-deploy.cmake)
    else()
        if(Qt6_VERSION VERSION_GREATER_EQUAL 6.5)
            qt_generate_deploy_qml_app_script(TARGET padbench OUTPUT_SCRIPT padbench_deploy_script)
        else()
            qt_generate_deploy_qml_app_script(TARGET padbench FILENAME_VARIABLE padbench_deploy_script)
        endif()
        install(SCRIPT ${padbench_deploy_script})
        # windeployqt does not know these two.
        install(FILES $<TARGET_FILE:SDL2::SDL2> $<TARGET_FILE:Qt6Keychain::Qt6Keychain>
            DESTINATION ${CMAKE_INSTALL_BINDIR})
        set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
        include(InstallRequiredSystemLibraries)
    endif()
    if(EXISTS "${PADBENCH_LICENSE_FILE}")
        install(FILES "${PADBENCH_LICENSE_FILE}" DESTINATION . RENAME LICENSE.txt)
    endif()
endif()
