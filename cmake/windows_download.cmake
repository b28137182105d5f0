# What a Windows user downloads. The programs' resources: the diamond icon
# (an .ico drawn at build time by the window icon's own code, with a tool
# built for the build machine), version details from the project version
# and the maker's options, and an application manifest (UTF-8 code page,
# common controls 6; the window's is also per-monitor DPI aware). The
# installer, kalvo-setup-<version>-x64.msi, built with wixl:
#   cmake --build build-windows --target kalvo_installer
enable_language(RC)
include(${CMAKE_SOURCE_DIR}/cmake/maker_details.cmake)

set(KALVO_PRODUCT_NAME "Kalvo 키워드 조합기")
set(KALVO_ICO_SIZES 16 20 24 32 40 48 64 96 128 256)
set(KALVO_WINDOWS_GENERATED ${CMAKE_BINARY_DIR}/windows-resources)
set(KALVO_ICO ${KALVO_WINDOWS_GENERATED}/kalvo.ico)
file(MAKE_DIRECTORY ${KALVO_WINDOWS_GENERATED})

# The icon tool runs during the build, so it is compiled for the build
# machine with its own compiler; it needs nothing but the drawing code.
find_program(KALVO_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(KALVO_ICON_TOOL ${KALVO_WINDOWS_GENERATED}/kalvo-icon-ico)
set(KALVO_ICON_TOOL_SOURCES ${CMAKE_SOURCE_DIR}/packaging/windows/icon_ico.cpp ${CMAKE_SOURCE_DIR}/src/app/window_icon.cpp)
add_custom_command(OUTPUT ${KALVO_ICON_TOOL}
  COMMAND ${KALVO_HOST_CXX} -std=c++20 -O2 -I${CMAKE_SOURCE_DIR}/src ${KALVO_ICON_TOOL_SOURCES} -o ${KALVO_ICON_TOOL}
  DEPENDS ${KALVO_ICON_TOOL_SOURCES} ${CMAKE_SOURCE_DIR}/src/app/window_icon.hpp
  COMMENT "Building the icon tool for the build machine" VERBATIM)
add_custom_command(OUTPUT ${KALVO_ICO}
  COMMAND ${KALVO_ICON_TOOL} ${KALVO_ICO} ${KALVO_ICO_SIZES}
  DEPENDS ${KALVO_ICON_TOOL}
  COMMENT "Drawing the Windows icon" VERBATIM)
add_custom_target(kalvo_windows_icon DEPENDS ${KALVO_ICO})

# Text in an .rc string: backslashes and quotes doubled as its syntax wants.
function(kalvo_rc_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\"\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Text in XML character data.
function(kalvo_xml_text out value)
  string(REPLACE "&" "&amp;" value "${value}")
  string(REPLACE "<" "&lt;" value "${value}")
  string(REPLACE ">" "&gt;" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(KALVO_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
set(KALVO_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
kalvo_rc_string(KALVO_RC_COMPANY "${KALVO_MAKER_DEVELOPER}")
kalvo_rc_string(KALVO_RC_RIGHTS "${KALVO_MAKER_RIGHTS}")

# kalvo_windows_resources(TARGET DESCRIPTION DPI_AWARE)
function(kalvo_windows_resources target description dpi_aware)
  set(KALVO_RC_PROGRAM ${target})
  set(KALVO_RC_FILE ${target}.rc)
  set(KALVO_MANIFEST_FILE ${target}.manifest)
  set(KALVO_MANIFEST_NAME "Kalvo.${target}")
  kalvo_rc_string(KALVO_RC_DESCRIPTION "${description}")
  kalvo_xml_text(KALVO_MANIFEST_DESCRIPTION "${description}")
  if(dpi_aware)
    # Per-monitor v2 from Windows 10 1703 on, per-monitor before it: the
    # window draws at each monitor's own scale instead of being stretched.
    set(KALVO_MANIFEST_DPI_NOTE "the window is drawn at each monitor's own scale.")
    set(KALVO_MANIFEST_DPI
"      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>
      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>
")
  else()
    set(KALVO_MANIFEST_DPI_NOTE "the console decides the look.")
    set(KALVO_MANIFEST_DPI "")
  endif()
  set(KALVO_MANIFEST ${KALVO_WINDOWS_GENERATED}/${target}.manifest)
  set(KALVO_ICO_FILE ${KALVO_ICO})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/app.manifest.in ${KALVO_MANIFEST} @ONLY)
  set(rc ${KALVO_WINDOWS_GENERATED}/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/app.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${KALVO_ICO};${KALVO_MANIFEST}")
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} kalvo_windows_icon)
endfunction()

kalvo_windows_resources(kalvo-combine "${KALVO_PRODUCT_NAME} 명령줄 도구" OFF)
if(TARGET kalvo)
  kalvo_windows_resources(kalvo "${KALVO_PRODUCT_NAME}" ON)
endif()

# The manifests are well-formed XML and both programs carry their icon,
# version details and manifest.
add_test(NAME windows.resources
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/resources.sh ${KALVO_ICO} "${PROJECT_VERSION}"
          $<TARGET_FILE:kalvo-combine> $<$<TARGET_EXISTS:kalvo>:$<TARGET_FILE:kalvo>>)

# ---------------------------------------------------------------------------
# The read-me as Notepad reads UTF-8 reliably: with a byte order mark and
# CR LF lines.
set(KALVO_STAGE ${CMAKE_BINARY_DIR}/windows-stage)
set(KALVO_README ${KALVO_STAGE}/읽어보세요.txt)
add_custom_command(OUTPUT ${KALVO_README}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KALVO_STAGE}
  COMMAND bash -c "{ printf '\\357\\273\\277'; sed 's/$/\\r/' \"$0\"; } > \"$1\""
          ${CMAKE_SOURCE_DIR}/scripts/windows/readme_ko.txt ${KALVO_README}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/windows/readme_ko.txt
  COMMENT "Writing the Windows read-me" VERBATIM)
add_custom_target(kalvo_windows_readme DEPENDS ${KALVO_README})

# The installer: the stripped programs and the read-me, packed by wixl.
# Only with the window, which is what it installs.
find_program(KALVO_WIXL wixl)
set(KALVO_REFERENCE_COMBINE "" CACHE FILEPATH "The Linux kalvo-combine the installed Windows one is compared with")
if(TARGET kalvo AND KALVO_WIXL)
  set(KALVO_MSI ${CMAKE_BINARY_DIR}/kalvo-setup-${PROJECT_VERSION}-x64.msi)
  # The installer's Korean text, put in after wixl (see kalvo.wxs.in). The
  # settings note is shown in Settings > Apps.
  set(KALVO_MSI_TEXT
    "KALVO-PRODUCT-NAME=${KALVO_PRODUCT_NAME}"
    "KALVO-COMPANY-NAME=${KALVO_MAKER_DEVELOPER}"
    "KALVO-SHORTCUT-NAME=KALVO.LNK|${KALVO_PRODUCT_NAME}"
    "KALVO-README-NAME=READ-ME.TXT|읽어보세요.txt"
    "KALVO-SHORTCUT-NOTE=키워드 그룹을 패턴대로 조합합니다"
    "KALVO-DOWNGRADE-NOTE=이미 더 새로운 버전의 ${KALVO_PRODUCT_NAME}가 설치되어 있습니다."
    "KALVO-SETTINGS-NOTE=설정은 %APPDATA%\\KalvoKeywordCombinator 에 저장되며 제거해도 남습니다. 제거: 설정 > 앱 > 설치된 앱 > ${KALVO_PRODUCT_NAME} > 제거")
  set(KALVO_WXS ${KALVO_WINDOWS_GENERATED}/kalvo.wxs)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/kalvo.wxs.in ${KALVO_WXS} @ONLY)
  add_custom_command(OUTPUT ${KALVO_MSI}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KALVO_STAGE}
    COMMAND ${CMAKE_STRIP} -o ${KALVO_STAGE}/kalvo.exe $<TARGET_FILE:kalvo>
    COMMAND ${CMAKE_STRIP} -o ${KALVO_STAGE}/kalvo-combine.exe $<TARGET_FILE:kalvo-combine>
    COMMAND ${CMAKE_COMMAND} -E copy ${KALVO_ICO} ${KALVO_STAGE}/kalvo.ico
    # wixl finds the files relative to the folder it runs in.
    COMMAND ${KALVO_WIXL} --arch x64 -o ${KALVO_MSI}.tmp ${KALVO_WXS}
    COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/windows/msi_korean_text.sh ${KALVO_MSI}.tmp ${KALVO_MSI_TEXT}
    COMMAND ${CMAKE_COMMAND} -E rename ${KALVO_MSI}.tmp ${KALVO_MSI}
    WORKING_DIRECTORY ${KALVO_STAGE}
    DEPENDS kalvo kalvo-combine ${KALVO_README} ${KALVO_WXS} ${KALVO_ICO}
            ${CMAKE_SOURCE_DIR}/packaging/windows/msi_korean_text.sh
    COMMENT "Building the installer" VERBATIM)
  add_custom_target(kalvo_installer DEPENDS ${KALVO_MSI})

  # The installer's tables, then an install, a run and an uninstall under
  # Wine. KALVO_REFERENCE_COMBINE names the Linux kalvo-combine whose
  # output the installed one must match byte for byte.
  add_test(NAME windows.installer
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/installer.sh ${KALVO_MSI} "${PROJECT_VERSION}"
            ${CMAKE_SOURCE_DIR}/examples/sample_workspace.json $<TARGET_FILE:kalvo-combine> "${KALVO_REFERENCE_COMBINE}")
  set_tests_properties(windows.installer PROPERTIES TIMEOUT 300)
endif()
