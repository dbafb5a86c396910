# Helpers shared by the project's CMake files.

# An effect module: a DLL with the .TXE extension in the installation's
# EFFECTS folder (or DEST), with its own entry point and no runtime start-up
# code, so that loading it during a catalog scan stays cheap.
function(zfc_add_effect_module name)
  cmake_parse_arguments(ARG "" "DEST;FILE" "SOURCES;RC" ${ARGN})
  if(NOT ARG_DEST)
    set(ARG_DEST ${ZFC_EFFECTS_DIR})
  endif()
  if(NOT ARG_FILE)
    string(TOUPPER ${name} ARG_FILE)
  endif()
  add_library(${name} SHARED ${ARG_SOURCES} ${ARG_RC})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${name} PRIVATE zfc_warnings)
  # The import library goes to a folder of the target's own: a file name may
  # be built by more than one target (a shipped module and a test module).
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME ${ARG_FILE} SUFFIX ".TXE"
    RUNTIME_OUTPUT_DIRECTORY ${ARG_DEST}
    LIBRARY_OUTPUT_DIRECTORY ${ARG_DEST}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/effects/${name})
  target_link_options(${name} PRIVATE -nostartfiles -Wl,-e,_TxeEntry@12 -Wl,--enable-stdcall-fixup)
endfunction()

# zfc_copy_runtime(<target> <folder> <DLL targets...>): copies of the DLLs in
# <folder> (made if missing), refreshed on every build before <target> is
# built.  A post-build step of <target> would leave a stale copy of a DLL
# that was rebuilt while <target> itself did not need relinking.
function(zfc_copy_runtime target folder)
  set(copies COMMAND ${CMAKE_COMMAND} -E make_directory ${folder})
  foreach(dll ${ARGN})
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${dll}> ${folder}/)
  endforeach()
  add_custom_target(${target}_runtime ALL ${copies} VERBATIM)
  add_dependencies(${target}_runtime ${ARGN})
  add_dependencies(${target} ${target}_runtime)
endfunction()
