# The maker's lines of the About page. They are the maker's to supply, so
# nothing here names a person, a web address or an e-mail address; the
# defaults name the project. An empty value leaves its line out.
string(TIMESTAMP KALVO_BUILD_YEAR "%Y" UTC)  # honours SOURCE_DATE_EPOCH
set(KALVO_MAKER_DEVELOPER "Kalvo 개발팀" CACHE STRING "Developer shown on the About page")
set(KALVO_MAKER_WEB_ADDRESS "" CACHE STRING "Web address (http or https) shown as a link on the About page")
set(KALVO_MAKER_CONTACT "" CACHE STRING "Contact e-mail address shown on the About page")
set(KALVO_MAKER_CREDIT "C++ · Dear ImGui · SDL2로 제작" CACHE STRING
    "Credit line of the About page (language and GUI toolkit)")
set(KALVO_MAKER_RIGHTS "© ${KALVO_BUILD_YEAR} ${KALVO_MAKER_DEVELOPER}. All rights reserved." CACHE STRING
    "Rights line of the About page")

# kalvo_maker_definitions(OUT [NAME VALUE]...): compile definitions holding
# the maker's lines as C string literals, with NAME=VALUE pairs replacing
# single lines.
function(kalvo_maker_definitions out)
  set(defs "")
  foreach(name DEVELOPER WEB_ADDRESS CONTACT CREDIT RIGHTS)
    set(value "${KALVO_MAKER_${name}}")
    list(FIND ARGN ${name} at)
    if(at GREATER -1)
      math(EXPR at "${at} + 1")
      list(GET ARGN ${at} value)
    endif()
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    list(APPEND defs "KALVO_MAKER_${name}=\"${value}\"")
  endforeach()
  set(${out} "${defs}" PARENT_SCOPE)
endfunction()

kalvo_maker_definitions(KALVO_MAKER_DEFINITIONS)
