# The folders of the core stand in one order; a file may include headers of
# its own folder and of the folders before it, never of one after it:
#   util, json, model, vlib, calc, rules, sheets, network, export
# (the engineering in calc never reaches the rules of the windows in rules or
# the contents of the sheets in sheets; the sheets may use the rules)
# Every file below a folder counts (subfolders too), with quotes or angle
# brackets, with or without a leading "../"; a folder outside the list is an
# error of its own, so that a new folder gets its place in the order.
# Run as a script: cmake -DCORE_DIR=<src/core> -P CheckLayers.cmake
set(layers util json model vlib calc rules sheets network export)
if(NOT CORE_DIR)
  message(FATAL_ERROR "CheckLayers: CORE_DIR not given")
endif()
set(violations "")

file(GLOB entries LIST_DIRECTORIES true RELATIVE "${CORE_DIR}" "${CORE_DIR}/*")
foreach(entry ${entries})
  if(IS_DIRECTORY "${CORE_DIR}/${entry}")
    list(FIND layers "${entry}" known)
    if(known EQUAL -1)
      string(APPEND violations "\n  ${entry}/ is not one of the folders of the order")
    endif()
  endif()
endforeach()

list(LENGTH layers count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET layers ${index} layer)
  file(GLOB_RECURSE files "${CORE_DIR}/${layer}/*.h" "${CORE_DIR}/${layer}/*.hpp" "${CORE_DIR}/${layer}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*[A-Za-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*([A-Za-z_]+)/.*" "\\2" folder "${line}")
      list(FIND layers "${folder}" used)
      if(used GREATER index)
        file(RELATIVE_PATH name "${CORE_DIR}" "${file}")
        string(APPEND violations "\n  ${name} includes ${folder}/ (a folder after ${layer}/)")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "The core's folders must stand in the order util, json, model, vlib, calc, rules, sheets, network, export:${violations}")
endif()
