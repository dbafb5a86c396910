# zfctx_add_module(<name> SOURCES <file>... [FILE <NAME.TXE>] [PREVIEW <bmp>]
#                  [DEF <file.def>])
# An effect module built against this SDK: the sources linked with
# libzfctxsdk.a, the SDK's library entry point (no C runtime start-up code),
# the compiler runtime linked in statically, and the picture PREVIEW (default
# <name>.bmp beside the sources) compiled in as bitmap 104; a missing picture
# is first a placeholder.  The entries are
# exported undecorated by TXS_MODULE_ENTRIES (txe_sdk.h), or by DEF.  Make
# the picture from the module itself with bin/txpreview (MODULES.md).
# Including this file stops the configure step unless the build uses the
# SDK's toolchain file (cmake/toolchain-i686-mingw.cmake), and enables the
# RC language.
get_filename_component(ZFCTX_SDK_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# Modules are 32-bit Windows DLLs made by the mingw-w64 compilers, which is
# what the library is built for.  Without the toolchain file a build folder
# configures for the machine it runs on and fails much later on windows.h;
# stop here instead, before the resource compiler is looked for.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows" OR NOT MINGW OR NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  if(CMAKE_C_COMPILER)
    set(zfctx_compiler "${CMAKE_C_COMPILER}")
  else()
    set(zfctx_compiler "${CMAKE_CXX_COMPILER}")
  endif()
  message(FATAL_ERROR "zfctx_module.cmake: effect modules are 32-bit Windows DLLs built by "
    "mingw-w64, but this build folder is configured for ${CMAKE_SYSTEM_NAME} "
    "(${CMAKE_SIZEOF_VOID_P}-byte pointers, compiler ${zfctx_compiler}).\n"
    "Configure a new build folder with the SDK's toolchain file:\n"
    "  cmake -S ${CMAKE_SOURCE_DIR} -B <new folder> -G Ninja "
    "-DCMAKE_TOOLCHAIN_FILE=${ZFCTX_SDK_DIR}/cmake/toolchain-i686-mingw.cmake\n"
    "(a build folder keeps the compilers it was first configured with: remove "
    "${CMAKE_BINARY_DIR} or use another one).")
endif()
# Bitmap 104 is a resource.
enable_language(RC)
if(NOT TARGET zfctx_sdk_library)
  add_library(zfctx_sdk_library STATIC IMPORTED)
  set_target_properties(zfctx_sdk_library PROPERTIES
    IMPORTED_LOCATION "${ZFCTX_SDK_DIR}/lib/libzfctxsdk.a"
    INTERFACE_INCLUDE_DIRECTORIES "${ZFCTX_SDK_DIR}/include")
endif()

function(zfctx_add_module name)
  cmake_parse_arguments(ARG "" "FILE;PREVIEW;DEF" "SOURCES" ${ARGN})
  if(NOT ARG_FILE)
    string(TOUPPER "${name}.TXE" ARG_FILE)
  endif()
  if(NOT ARG_PREVIEW)
    set(ARG_PREVIEW "${CMAKE_CURRENT_SOURCE_DIR}/${name}.bmp")
  endif()
  get_filename_component(picture "${ARG_PREVIEW}" ABSOLUTE)
  if(NOT EXISTS "${picture}")
    # Written where the picture belongs, so that the picture txpreview.exe
    # writes over it is compiled in by the next build.
    message(STATUS "${name}: no ${picture} yet; a placeholder is put there until "
      "bin/txpreview makes it from the module")
    configure_file("${ZFCTX_SDK_DIR}/cmake/placeholder.bmp" "${picture}" COPYONLY)
  endif()
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${name}_bitmap104.rc")
  file(CONFIGURE OUTPUT "${rc}" CONTENT "104 BITMAP \"${picture}\"\n")
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${picture}")
  add_library(${name} SHARED ${ARG_SOURCES} "${rc}" ${ARG_DEF})
  get_filename_component(base "${ARG_FILE}" NAME_WLE)
  get_filename_component(suffix "${ARG_FILE}" LAST_EXT)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME "${base}" SUFFIX "${suffix}")
  target_link_libraries(${name} PRIVATE zfctx_sdk_library)
  # TxeEntry chooses the kernel level and the thread count at load and gives
  # the working buffers back at unload; it replaces the runtime's start-up
  # code, which would search for helper DLLs at every load.  The compiler's
  # runtime is linked in, so the module needs no DLL of it beside it (the
  # library itself needs only libgcc; C++ modules may need libstdc++).
  target_link_options(${name} PRIVATE -nostartfiles -Wl,-e,_TxeEntry@12 -Wl,-u,_TxeEntry@12
    -static-libgcc -static-libstdc++ -s)
endfunction()
