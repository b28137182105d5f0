# Windows build (MinGW-w64 cross compiler, see mingw-w64-x86_64.cmake):
# the header-only libraries come from the Debian headers, the system
# libraries from MinGW-w64, and every program links statically so the .exe
# files need nothing beside them.

# Only the headers of nlohmann-json and xxHash, never the whole Linux
# include folder, which would shadow the Windows C library headers.
set(KALVO_WINDOWS_HEADERS ${CMAKE_BINARY_DIR}/windows-headers)
file(MAKE_DIRECTORY ${KALVO_WINDOWS_HEADERS})
foreach(header nlohmann xxhash.h)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: install nlohmann-json3-dev and libxxhash-dev")
  endif()
  file(CREATE_LINK /usr/include/${header} ${KALVO_WINDOWS_HEADERS}/${header} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${KALVO_WINDOWS_HEADERS})

add_library(kalvo_system_libs INTERFACE)
target_include_directories(kalvo_system_libs SYSTEM INTERFACE ${KALVO_WINDOWS_HEADERS})
# xxHash compiled into the code that includes it.
target_compile_definitions(kalvo_system_libs INTERFACE XXH_INLINE_ALL)
target_link_libraries(kalvo_system_libs INTERFACE dwrite shell32 ole32 uuid advapi32)

add_compile_definitions(UNICODE _UNICODE NOMINMAX)
add_link_options(-static -static-libgcc -static-libstdc++)

# Spreadsheets: libxlsxwriter, minizip, expat and zlib, built for Windows
# with the window's libraries (all static, so expat is told not to expect
# a DLL). Without them XLSX requests are answered with a message.
if(KALVO_WINDOWS_PREFIX AND EXISTS ${KALVO_WINDOWS_PREFIX}/lib/libxlsxwriter.a)
  set(KALVO_XLSX ON)
  add_library(kalvo_spreadsheet_libs INTERFACE)
  target_include_directories(kalvo_spreadsheet_libs SYSTEM INTERFACE ${KALVO_WINDOWS_PREFIX}/include)
  target_compile_definitions(kalvo_spreadsheet_libs INTERFACE XML_STATIC)
  foreach(library xlsxwriter minizip expat z)
    target_link_libraries(kalvo_spreadsheet_libs INTERFACE ${KALVO_WINDOWS_PREFIX}/lib/lib${library}.a)
  endforeach()
  target_link_libraries(kalvo_system_libs INTERFACE kalvo_spreadsheet_libs)
endif()

# Benchmarks need Google Benchmark, which has no Windows build here; the
# window needs SDL2, FreeType and ImGui built for Windows (KALVO_WINDOWS_PREFIX).
set(KALVO_BUILD_BENCH OFF CACHE BOOL "" FORCE)
if(NOT KALVO_WINDOWS_PREFIX)
  set(KALVO_BUILD_GUI OFF CACHE BOOL "" FORCE)
endif()

# Every program in one folder, as they are shipped: the tests find
# kalvo-combine.exe beside themselves.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The window: SDL2, FreeType and ImGui built for Windows by
# scripts/windows/build-libs.sh, all static.
if(KALVO_BUILD_GUI)
  find_package(SDL2 REQUIRED CONFIG)
  if(NOT TARGET SDL2::SDL2)
    add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
  endif()
  find_package(Freetype REQUIRED)
  set(KALVO_IMGUI_INCLUDE_DIR ${KALVO_WINDOWS_PREFIX}/include/imgui)
  add_library(imgui STATIC IMPORTED)
  set_target_properties(imgui PROPERTIES IMPORTED_LOCATION ${KALVO_WINDOWS_PREFIX}/lib/libimgui.a)
  # FreeType decompresses through the zlib built with it.
  target_link_libraries(imgui INTERFACE Freetype::Freetype ${KALVO_WINDOWS_PREFIX}/lib/libz.a SDL2::SDL2 opengl32 imm32)
  # ImGui carries its own stb here.
  add_library(stb INTERFACE)

  # The window starts from SDL's WinMain and opens no console.
  function(kalvo_windows_window)
    if(TARGET kalvo)
      target_link_libraries(kalvo PRIVATE SDL2::SDL2main)
      set_target_properties(kalvo PROPERTIES WIN32_EXECUTABLE ON)
    endif()
  endfunction()
  cmake_language(DEFER CALL kalvo_windows_window)
endif()
