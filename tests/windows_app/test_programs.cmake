# Test-only Windows programs for the wine test (tests/windows_app): padbench.exe and stickprobe.exe
# with virtual pads linked in (virtual_pads.cpp, which takes SDL's start and quit calls through
# the linker's --wrap), padbench.exe also with the accessibility probe (accessibility_probe.cpp,
# which writes its accessible tree when asked), in bin/virtual-pads/ of the build tree; and the tool
# that seeds a login. Never installed: the installer has only the real programs.
set(padbench_virtual_pads_dir ${CMAKE_BINARY_DIR}/bin/virtual-pads)
set(padbench_sdl_wraps
    -Wl,--wrap=SDL_Init -Wl,--wrap=SDL_InitSubSystem -Wl,--wrap=SDL_QuitSubSystem -Wl,--wrap=SDL_Quit)

add_library(padbench_virtual_pads OBJECT ${CMAKE_CURRENT_LIST_DIR}/virtual_pads.cpp)
target_link_libraries(padbench_virtual_pads PRIVATE SDL2::SDL2)

add_executable(stickprobe-virtual-pads ${PROJECT_SOURCE_DIR}/sampler/main.cpp)
target_link_libraries(stickprobe-virtual-pads PRIVATE stickprobe_core padbench_virtual_pads winmm)
target_link_options(stickprobe-virtual-pads PRIVATE ${padbench_sdl_wraps})

# A plain executable: Qt's finalizer would look at app/'s imported targets from this folder.
add_executable(padbench-virtual-pads ${PROJECT_SOURCE_DIR}/app/main.cpp
    ${PROJECT_SOURCE_DIR}/app/common/network/account_client.cpp ${CMAKE_CURRENT_LIST_DIR}/accessibility_probe.cpp)
target_link_libraries(padbench-virtual-pads PRIVATE padbench_ui padbench_uiplugin padbench_virtual_pads winmm)
target_link_options(padbench-virtual-pads PRIVATE ${padbench_sdl_wraps})
set_target_properties(padbench-virtual-pads PROPERTIES WIN32_EXECUTABLE TRUE)

# Both named as the real ones, in a folder of their own: the app starts the sampler beside itself.
set_target_properties(stickprobe-virtual-pads padbench-virtual-pads PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${padbench_virtual_pads_dir})
set_target_properties(stickprobe-virtual-pads PROPERTIES OUTPUT_NAME stickprobe)
set_target_properties(padbench-virtual-pads PROPERTIES OUTPUT_NAME padbench)
