# Cross-building the Windows programs on Debian with MinGW-w64 (the posix
# thread model, which std::thread and std::mutex need). Programs built for
# the host during the build (test discovery) run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KALVO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KALVO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KALVO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KALVO_MINGW_TRIPLE}-windres)

# Libraries built for Windows (SDL2, FreeType, ImGui) may be installed under
# KALVO_WINDOWS_PREFIX; nothing of the Linux system is searched.
set(CMAKE_FIND_ROOT_PATH /usr/${KALVO_MINGW_TRIPLE} ${KALVO_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(KALVO_WINE NAMES wine wine64)
if(KALVO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KALVO_WINE})
endif()
