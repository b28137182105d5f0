# The floors of the source tree include downwards only: the core library
# and the platform layer know nothing of the shell (src/app) or of the
# drawing code (src/ui), and the views report what the user asked for
# (app.action_requests) instead of calling the shell's operations. Run as
# `cmake -DSOURCE_DIR=<repo> -P` by CTest; fails listing every include
# that points the wrong way.
#
# Each rule: a folder under src/, then the include prefixes it may not use.
set(KALVO_LAYER_RULES
  "core|app/|ui/"
  "platform|app/|ui/"
  "ui|app/file_actions.hpp|app/perform_action.hpp|app/ad_export_flow.hpp|app/table_import.hpp|app/edit_commands.hpp|app/frame.hpp|app/file_drop.hpp|app/shortcuts.hpp|app/toast.hpp|app/app_lifecycle.hpp")

set(offences "")
foreach(rule ${KALVO_LAYER_RULES})
  string(REPLACE "|" ";" parts "${rule}")
  list(POP_FRONT parts folder)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${folder}/*.cpp" "${SOURCE_DIR}/src/${folder}/*.hpp"
       "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.c")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      foreach(prefix ${parts})
        if(line MATCHES "\"${prefix}")
          file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
          string(STRIP "${line}" line)
          string(APPEND offences "  ${shown}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "Includes pointing the wrong way:\n${offences}")
endif()
