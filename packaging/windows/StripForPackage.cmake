# Run by CPack on its copy of the install folder: debug symbols are no use on a school
# computer and make up most of the compiler's DLLs.
file(GLOB_RECURSE binaries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.dll")
foreach(binary IN LISTS binaries)
  execute_process(COMMAND x86_64-w64-mingw32-strip --strip-unneeded "${binary}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
