# Which folder of src/ may include which: each core library only the ones below it, the core
# never Qt, the window never the command line. Linking keeps calls apart; this keeps a header
# of a layer above from being included all the same. Run by CTest:
#   cmake -DSOURCE_DIR=<src> -P LayerIncludes.cmake
# Fails with every include that breaks the rule, file and line.

cmake_minimum_required(VERSION 3.25)

set(allowed_platform platform)
set(allowed_expression platform expression)
set(allowed_sums platform expression sums)
set(allowed_integral platform expression sums integral)
set(allowed_convergence platform expression sums integral convergence)
set(allowed_plot platform expression sums integral convergence plot)
set(allowed_window platform expression sums integral convergence plot window)
set(core_folders platform expression sums integral convergence plot)
set(project_folders platform expression sums integral convergence plot window app)

set(faults "")
foreach(folder platform expression sums integral convergence plot window)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      set(fault "")
      if(line MATCHES "\"([a-z]+)/" AND CMAKE_MATCH_1 IN_LIST project_folders AND NOT CMAKE_MATCH_1 IN_LIST allowed_${folder})
        set(fault "${CMAKE_MATCH_1}/")
      elseif(folder IN_LIST core_folders AND line MATCHES "<(Q[A-Za-z]*)[>/]")
        set(fault "Qt (${CMAKE_MATCH_1})")
      endif()
      if(fault)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        string(APPEND faults "  src/${shown} includes ${fault}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes across the layers:\n${faults}")
endif()
