# Windows deployment for a build cross-compiled with mingw-w64 on Linux, where windeployqt does not
# exist: `cmake --install` puts beside the programs in bin every DLL they load (found by following
# the import tables), the Qt plugins they need, the QML modules the screens import and a qt.conf
# that points Qt at them. The work is done at install time by windows-deploy-script.cmake.

# The QML modules: what qmlimportscanner finds in the screens, and the styles that Qt Quick Controls
# loads at run time (the app asks for Material, whose fallback is Basic; neither is imported by name).
set(PADBENCH_DEPLOY_STYLE_MODULES
    QtQuick.Controls.Material QtQuick.Controls.Material.impl QtQuick.Controls.Basic QtQuick.Controls.Basic.impl)
# The plugins: the Windows platform, TLS through Schannel (and the certificate-only fallback Qt
# picks without it), SQLite for the history, and the native style of QApplication.
set(PADBENCH_DEPLOY_PLUGINS
    platforms/qwindows.dll tls/qschannelbackend.dll tls/qcertonlybackend.dll sqldrivers/qsqlite.dll
    styles/qwindowsvistastyle.dll)

# Where the DLLs come from: Qt, QtKeychain, SDL2 and the compiler's runtime. A DLL found in none of
# these must be one of Windows' own, which mingw-w64 has an import library for; any other stops
# the install.
set(padbench_runtime_dirs)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${found}" AND EXISTS "${found}")
        get_filename_component(found_dir "${found}" DIRECTORY)
        list(APPEND padbench_runtime_dirs "${found_dir}")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=libkernel32.a
    OUTPUT_VARIABLE padbench_kernel32 OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${padbench_kernel32}")
    message(FATAL_ERROR "The compiler ${CMAKE_C_COMPILER} has no Windows import libraries")
endif()
get_filename_component(padbench_system_import_dir "${padbench_kernel32}" DIRECTORY)
if(NOT CMAKE_OBJDUMP)
    message(FATAL_ERROR "No objdump for the Windows target (CMAKE_OBJDUMP)")
endif()

cmake_path(SET padbench_qt_plugins NORMALIZE "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
cmake_path(SET padbench_qt_qml NORMALIZE "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}")
cmake_path(SET padbench_qt_bin NORMALIZE "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
install(CODE "
    cmake_policy(VERSION 3.25)
    set(PADBENCH_DEPLOY_BIN \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(PADBENCH_DEPLOY_QT_PLUGINS \"${padbench_qt_plugins}\")
    set(PADBENCH_DEPLOY_QT_QML \"${padbench_qt_qml}\")
    set(PADBENCH_DEPLOY_PLUGINS \"${PADBENCH_DEPLOY_PLUGINS}\")
    set(PADBENCH_DEPLOY_STYLE_MODULES \"${PADBENCH_DEPLOY_STYLE_MODULES}\")
    set(PADBENCH_DEPLOY_QML_SOURCES \"${PROJECT_SOURCE_DIR}/app\")
    set(PADBENCH_DEPLOY_QMLIMPORTSCANNER \"$<TARGET_FILE:Qt6::qmlimportscanner>\")
    set(PADBENCH_DEPLOY_DLL_DIRS \"${padbench_qt_bin};$<TARGET_FILE_DIR:Qt6Keychain::Qt6Keychain>;$<TARGET_FILE_DIR:SDL2::SDL2>;${padbench_runtime_dirs}\")
    set(PADBENCH_DEPLOY_SYSTEM_IMPORT_DIR \"${padbench_system_import_dir}\")
    set(PADBENCH_DEPLOY_OBJDUMP \"${CMAKE_OBJDUMP}\")
    set(PADBENCH_DEPLOY_STRIP \"${CMAKE_STRIP}\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/windows-deploy-script.cmake\")
")
