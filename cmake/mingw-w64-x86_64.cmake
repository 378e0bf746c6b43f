# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix).
# The posix flavour of the compiler: std::thread and std::mutex work as on Linux.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PADBENCH_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PADBENCH_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PADBENCH_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PADBENCH_MINGW_TRIPLET}-windres)

# Headers, libraries and CMake packages come from the Windows side only (the mingw sysroot and
# whatever prefixes the caller adds); programs run during the build come from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${PADBENCH_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
