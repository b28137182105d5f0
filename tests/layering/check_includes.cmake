# The floors of the source tree include downwards only: the core library
# and the platform layer know nothing of the shell (src/app) or of the
# drawing code (src/ui). Run as `cmake -DSOURCE_DIR=<repo> -P` by CTest;
# fails listing every include that points upwards.
#
# Each rule: a folder under src/, then the include prefixes it may not use.
set(KALVO_LAYER_RULES
  "core|app/|ui/"
  "platform|app/|ui/")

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
  message(FATAL_ERROR "Includes pointing up a floor:\n${offences}")
endif()
