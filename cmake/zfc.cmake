# Helpers shared by the project's CMake files.

# zfc_glob(<var> [LIST_DIRECTORIES] <patterns...>): file(GLOB), with each
# pattern's folder made a dependency of the build files, so that adding,
# removing or renaming a file there configures again.  This replaces
# CONFIGURE_DEPENDS, whose check starts a cmake process on every build even
# when nothing changed; a folder's time is checked by the build tool itself.
# Relative patterns are taken from the current source folder.
function(zfc_glob var)
  set(list_dirs false)
  set(patterns ${ARGN})
  if(ARGV1 STREQUAL "LIST_DIRECTORIES")
    set(list_dirs true)
    list(REMOVE_AT patterns 0)
  endif()
  set(found)
  foreach(pattern ${patterns})
    if(NOT IS_ABSOLUTE ${pattern})
      set(pattern ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    endif()
    file(GLOB matches LIST_DIRECTORIES ${list_dirs} ${pattern})
    list(APPEND found ${matches})
    get_filename_component(folder ${pattern} DIRECTORY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folder})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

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

# The file name a library or executable target builds, from its properties
# (OUTPUT_NAME, PREFIX, SUFFIX) and the platform's defaults.  Custom command
# outputs cannot name it with $<TARGET_FILE_NAME>, so it is worked out here;
# the target's properties must be set before this is called.
function(zfc_target_file_name out target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(prefix "")
    set(suffix ${CMAKE_EXECUTABLE_SUFFIX})
  else()
    set(prefix ${CMAKE_SHARED_LIBRARY_PREFIX})
    set(suffix ${CMAKE_SHARED_LIBRARY_SUFFIX})
  endif()
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  get_target_property(p ${target} PREFIX)
  if(NOT p STREQUAL "p-NOTFOUND")
    set(prefix "${p}")
  endif()
  get_target_property(x ${target} SUFFIX)
  if(NOT x STREQUAL "x-NOTFOUND")
    set(suffix "${x}")
  endif()
  set(${out} "${prefix}${name}${suffix}" PARENT_SCOPE)
endfunction()

# zfc_copy_runtime(<target> <folder> [<targets>...] [FILES <files>...]):
# copies in <folder> of what the named DLL (or module) targets build and of
# the listed source-tree files, made before <target> is built.  Each copy is
# a build step of its own that runs only when its source is newer than the
# copy (or the copy is missing), so a build with nothing changed runs none.
# A post-build step of <target> would instead leave a stale copy of a DLL
# that was rebuilt while <target> itself did not need relinking.  May be
# called more than once for one target (one call per folder).
function(zfc_copy_runtime target folder)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  set(copies)
  foreach(dll ${ARG_UNPARSED_ARGUMENTS})
    zfc_target_file_name(name ${dll})
    set(copy ${folder}/${name})
    # cmake -E copy gives the copy a fresh time, so the step is up to date
    # afterwards even when the content did not change.
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${dll}> ${copy}
      DEPENDS ${dll} VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  foreach(file ${ARG_FILES})
    get_filename_component(name ${file} NAME)
    set(copy ${folder}/${name})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy}
      DEPENDS ${file} VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  # One helper target per call; the first keeps the plain name others use.
  set(helper ${target}_runtime)
  set(n 1)
  while(TARGET ${helper})
    math(EXPR n "${n} + 1")
    set(helper ${target}_runtime${n})
  endwhile()
  add_custom_target(${helper} ALL DEPENDS ${copies})
  add_dependencies(${target} ${helper})
endfunction()
