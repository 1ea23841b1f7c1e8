# The Windows build's surroundings: where the DLLs are that the programs need at run time, and
# Wine as the emulator that runs every test program here.

# The compiler's runtime (C++ library, unwinder, threads) and Qt's DLLs.
set(STREIFEN_WIN_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${dll_path}" OR NOT EXISTS "${dll_path}")
    message(FATAL_ERROR "The compiler's ${dll} was not found (got '${dll_path}')")
  endif()
  list(APPEND STREIFEN_WIN_RUNTIME_DLLS ${dll_path})
endforeach()
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(STREIFEN_WIN_QT_BIN "${qt_core_dll}" DIRECTORY)
get_filename_component(STREIFEN_WIN_QT_PREFIX "${STREIFEN_WIN_QT_BIN}" DIRECTORY)

set(runtime_folders ${STREIFEN_WIN_QT_BIN})
foreach(dll IN LISTS STREIFEN_WIN_RUNTIME_DLLS)
  get_filename_component(folder "${dll}" DIRECTORY)
  list(APPEND runtime_folders ${folder})
endforeach()
list(REMOVE_DUPLICATES runtime_folders)
# Wine sees the Linux file system as drive Z:.
list(TRANSFORM runtime_folders PREPEND "Z:")
list(JOIN runtime_folders ";" STREIFEN_WINEPATH)

# Hands the QT_* variables that Wine leaves out over to the programs it runs.
add_executable(qt_environment ${PROJECT_SOURCE_DIR}/tests/support/windows/QtEnvironmentLauncher.cpp)
target_link_options(qt_environment PRIVATE -municode)
set_target_properties(qt_environment PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(STREIFEN_QT_ENVIRONMENT ${PROJECT_BINARY_DIR}/qt_environment.exe)

configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run.sh @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run.sh)
# The test programs are listed when CTest runs, under the Wine session of scripts/windows.sh,
# not while building.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
