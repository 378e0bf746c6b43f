# Packages: `cmake --build <tree> --target package` makes a Debian package on Linux
# (padbench_<version>_amd64.deb) and an NSIS installer on Windows. Only what cmake/install.cmake and
# sampler/ install goes in: the programs (with the local account service, unless the build is for a
# maker's service) and their desktop files, never a test, shim, fixture
# or benchmark.
set(CPACK_PACKAGE_NAME padbench)
set(CPACK_PACKAGE_VENDOR "Korvan")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Game controller tester: report rate, stick resolution and rumble")
# One line per line of the Debian package's long description.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "padbench tests up to four game controllers:"
    " - how often the left stick reports: intervals, rate in Hz, outliers;"
    " - how finely one stick axis resolves slow movement: step table, charts,"
    "   text export;"
    " - the rumble motors, driven by the triggers."
    "The console sampler stickprobe, which the app starts for each measuring"
    "run, can also be used alone.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PADBENCH_WEBSITE_ADDRESS}")
set(CPACK_PACKAGE_CONTACT "Korvan <${PADBENCH_SERVICE_EMAIL}>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY padbench)
set(CPACK_STRIP_FILES ON)
if(EXISTS "${PADBENCH_LICENSE_FILE}")
    set(CPACK_RESOURCE_FILE_LICENSE "${PADBENCH_LICENSE_FILE}")
endif()

if(WIN32)
    # padbench-<version>-win64-setup.exe: installs into Program Files (the 64-bit one), with a
    # start-menu entry and an uninstaller; /S installs silently, /D=<folder> elsewhere.
    set(CPACK_GENERATOR NSIS)
    set(CPACK_PACKAGE_FILE_NAME "padbench-${PROJECT_VERSION}-win64-setup")
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(CPACK_NSIS_COMPRESSOR lzma)
    if(CMAKE_CROSSCOMPILING)
        # Debian's makensis makes a 32-bit installer unless told otherwise; its amd64-unicode
        # stubs make a 64-bit one, which also installs where only 64-bit Windows programs run
        # (a 64-bit-only wine). The template puts this text on the line of SetCompressor, so the
        # target directive follows on a line of its own. (Windows builds of NSIS have no 64-bit
        # stubs: there the installer stays 32-bit, which every 64-bit Windows runs.)
        string(APPEND CPACK_NSIS_COMPRESSOR "\nTarget amd64-unicode")
    endif()
    set(CPACK_NSIS_PACKAGE_NAME padbench)
    set(CPACK_NSIS_DISPLAY_NAME padbench)
    set(CPACK_NSIS_URL_INFO_ABOUT "${PADBENCH_WEBSITE_ADDRESS}")
    set(CPACK_NSIS_CONTACT "${PADBENCH_SERVICE_EMAIL}")
    set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\padbench.exe)
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    # A start-menu entry for the app; stickprobe stays a console program beside it.
    set(CPACK_PACKAGE_EXECUTABLES padbench padbench)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The shared libraries the programs link come from dpkg-shlibdeps. What the app loads at run
    # time is added here: the QML modules the screens import, the Secret Service client library that
    # QtKeychain opens, and a font with the Chinese glyphs of the default language.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(PADBENCH_DEB_RUNTIME_DEPENDS
        qml6-module-qtqml
        qml6-module-qtqml-models
        qml6-module-qtqml-workerscript
        qml6-module-qtquick
        qml6-module-qtquick-controls
        qml6-module-qtquick-templates
        qml6-module-qtquick-layouts
        qml6-module-qtquick-shapes
        qml6-module-qtquick-window
        qml6-module-qtcharts
        libqt6sql6-sqlite
        libsecret-1-0
        fonts-noto-cjk
    )
    list(JOIN PADBENCH_DEB_RUNTIME_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
    # The login token is kept by a Secret Service (on a desktop without one, no login can be kept).
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring")
endif()

include(CPack)
