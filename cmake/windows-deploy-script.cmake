# Run by `cmake --install` of a mingw-w64 cross build (see windows-deploy.cmake, which sets the
# PADBENCH_DEPLOY_* variables): copies into PADBENCH_DEPLOY_BIN the Qt plugins and QML modules the
# programs load, a qt.conf, and every DLL that the programs, plugins and modules import, following
# the import tables until nothing new turns up.

set(bin "${PADBENCH_DEPLOY_BIN}")
set(copied)

function(padbench_deploy_copy source destination_dir)
    file(MAKE_DIRECTORY "${destination_dir}")
    file(COPY "${source}" DESTINATION "${destination_dir}")
    get_filename_component(name "${source}" NAME)
    set(copied ${copied} "${destination_dir}/${name}" PARENT_SCOPE)
endfunction()

# Plugins, in bin/plugins/<kind>/.
foreach(plugin IN LISTS PADBENCH_DEPLOY_PLUGINS)
    if(NOT EXISTS "${PADBENCH_DEPLOY_QT_PLUGINS}/${plugin}")
        message(FATAL_ERROR "Qt plugin missing: ${PADBENCH_DEPLOY_QT_PLUGINS}/${plugin}")
    endif()
    get_filename_component(kind "${plugin}" DIRECTORY)
    padbench_deploy_copy("${PADBENCH_DEPLOY_QT_PLUGINS}/${plugin}" "${bin}/plugins/${kind}")
endforeach()

# QML modules, in bin/qml/<module path>/: the imports of the screens as qmlimportscanner reads them
# from the sources, and the styles loaded at run time. Each module's own files only; its
# subfolders are modules of their own (or designer and tooling files) and come when imported.
execute_process(
    COMMAND "${PADBENCH_DEPLOY_QMLIMPORTSCANNER}" -rootPath "${PADBENCH_DEPLOY_QML_SOURCES}"
            -importPath "${PADBENCH_DEPLOY_QT_QML}"
    OUTPUT_VARIABLE imports RESULT_VARIABLE scanned)
if(NOT scanned EQUAL 0)
    message(FATAL_ERROR "qmlimportscanner failed (${scanned})")
endif()
set(modules ${PADBENCH_DEPLOY_STYLE_MODULES})
string(JSON count LENGTH "${imports}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON type ERROR_VARIABLE no_type GET "${imports}" ${i} type)
    string(JSON name ERROR_VARIABLE no_name GET "${imports}" ${i} name)
    string(JSON path ERROR_VARIABLE no_path GET "${imports}" ${i} path)
    # The app's own module (Padbench) is compiled into the program and has no path under Qt.
    string(FIND "${path}" "${PADBENCH_DEPLOY_QT_QML}/" under)
    # QtQuick.Controls names every style as an optional import; the app loads only its own.
    if(type STREQUAL "module" AND NOT no_path AND under EQUAL 0 AND
       NOT name MATCHES "^QtQuick\\.(Controls\\.[A-Z][A-Za-z]*(\\.impl)?|NativeStyle)$")
        list(APPEND modules "${name}")
    endif()
endforeach()
list(REMOVE_DUPLICATES modules)
list(SORT modules)
foreach(module IN LISTS modules)
    string(REPLACE "." "/" relative "${module}")
    set(source "${PADBENCH_DEPLOY_QT_QML}/${relative}")
    if(NOT EXISTS "${source}/qmldir")
        message(FATAL_ERROR "QML module missing: ${module} (no ${source}/qmldir)")
    endif()
    file(GLOB files LIST_DIRECTORIES false "${source}/*")
    foreach(file IN LISTS files)
        if(file MATCHES "\\.(dll|qml|qmltypes|js|mjs)$" OR file MATCHES "/qmldir$")
            padbench_deploy_copy("${file}" "${bin}/qml/${relative}")
        endif()
    endforeach()
endforeach()
message(STATUS "QML modules: ${modules}")

# Qt looks for its plugins and QML modules where this file says, relative to the programs.
file(WRITE "${bin}/qt.conf" "[Paths]\nPrefix=.\nPlugins=plugins\nQmlImports=qml\n")

# DLLs: breadth first over the import tables of the programs and of everything copied.
file(GLOB programs "${bin}/*.exe")
set(queue ${programs} ${copied})
list(FILTER queue INCLUDE REGEX "\\.(exe|dll)$")
set(seen)
set(deployed)
while(queue)
    list(POP_FRONT queue file)
    execute_process(COMMAND "${PADBENCH_DEPLOY_OBJDUMP}" -p "${file}" OUTPUT_VARIABLE table RESULT_VARIABLE read)
    if(NOT read EQUAL 0)
        message(FATAL_ERROR "${PADBENCH_DEPLOY_OBJDUMP} cannot read ${file}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${table}")
    foreach(entry IN LISTS names)
        string(REGEX REPLACE "^DLL Name: " "" dll "${entry}")
        string(STRIP "${dll}" dll)
        string(TOLOWER "${dll}" key)
        if(key IN_LIST seen)
            continue()
        endif()
        list(APPEND seen "${key}")
        set(found)
        foreach(dir IN LISTS PADBENCH_DEPLOY_DLL_DIRS)
            if(EXISTS "${dir}/${dll}")
                set(found "${dir}/${dll}")
                break()
            endif()
        endforeach()
        if(found)
            padbench_deploy_copy("${found}" "${bin}")
            list(APPEND deployed "${dll}")
            list(APPEND queue "${bin}/${dll}")
        else()
            # One of Windows' own DLLs, then, which every Windows has.
            string(REGEX REPLACE "\\.dll$" "" stem "${key}")
            if(NOT EXISTS "${PADBENCH_DEPLOY_SYSTEM_IMPORT_DIR}/lib${stem}.a" AND NOT key MATCHES "^(api|ext)-ms-")
                message(FATAL_ERROR "${file} needs ${dll}, which is neither deployed nor part of Windows")
            endif()
        endif()
    endforeach()
endwhile()
list(SORT deployed)
message(STATUS "DLLs beside the programs: ${deployed}")

if(CMAKE_INSTALL_DO_STRIP AND PADBENCH_DEPLOY_STRIP)
    foreach(file IN LISTS copied)
        if(file MATCHES "\\.dll$")
            execute_process(COMMAND "${PADBENCH_DEPLOY_STRIP}" --strip-unneeded "${file}")
        endif()
    endforeach()
    foreach(dll IN LISTS deployed)
        execute_process(COMMAND "${PADBENCH_DEPLOY_STRIP}" --strip-unneeded "${bin}/${dll}")
    endforeach()
endif()
