# The plain C interface, include/zfctx.h.

# The header on its own in strict C89 and in C++, with the product's compilers.
add_test(NAME zfctx_header_c89 COMMAND ${CMAKE_C_COMPILER} -std=c89 -pedantic-errors -Wall -Wextra
  -Werror -fsyntax-only -I${PROJECT_SOURCE_DIR}/include ${CMAKE_CURRENT_LIST_DIR}/header_c89.c)
add_test(NAME zfctx_header_cxx COMMAND ${CMAKE_CXX_COMPILER} -std=c++11 -pedantic-errors -Wall
  -Wextra -Werror -fsyntax-only -I${PROJECT_SOURCE_DIR}/include ${CMAKE_CURRENT_LIST_DIR}/header_cxx.cpp)

# The session (session.c) through the class and through the plain exports,
# and the C client started from the same program.
set(capi_dir ${CMAKE_BINARY_DIR}/tests/capi_tests)
zfc_add_gtest(capi_tests capi/capi_test.cpp capi/session.c)
target_include_directories(capi_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(capi_tests PRIVATE zfctxeff_test zfc_warnings)
add_dependencies(capi_tests zfc_fixtures)

# The C client, built by the other compiler ABI: clang for the MSVC target
# with Wine's Windows and C runtime headers (mingw-w64's stop in winnt.h in
# that mode), linked by lld-link against the SDK's import library and
# mingw-w64's kernel32 and ucrtbase (for the memset clang may call).
find_program(ZFC_CLANG clang REQUIRED)
find_program(ZFC_LLD_LINK lld-link REQUIRED)
set(wine_headers /usr/include/wine/wine)
if(NOT EXISTS ${wine_headers}/windows/windows.h)
  message(FATAL_ERROR "Wine's Windows headers (libwine-dev) are missing: ${wine_headers}")
endif()
execute_process(COMMAND ${ZFC_CLANG} -print-resource-dir OUTPUT_VARIABLE clang_resources
  OUTPUT_STRIP_TRAILING_WHITESPACE)
set(client_libs)
foreach(lib kernel32 ucrtbase)
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=lib${lib}.a OUTPUT_VARIABLE path
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND client_libs ${path})
endforeach()
set(client_objs)
set(client_headers ${PROJECT_SOURCE_DIR}/include/zfctx.h ${PROJECT_SOURCE_DIR}/include/zfctxmodule.h
  ${PROJECT_SOURCE_DIR}/include/zfcwire.h
  ${CMAKE_CURRENT_LIST_DIR}/session.h)
foreach(src session client)
  set(obj ${CMAKE_CURRENT_BINARY_DIR}/capi_client/${src}.obj)
  add_custom_command(OUTPUT ${obj}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/capi_client
    COMMAND ${ZFC_CLANG} --target=i686-pc-windows-msvc -std=c89 -pedantic-errors -Wall -Wextra
      -Werror -O2 -nostdinc -isystem ${wine_headers}/msvcrt -isystem ${wine_headers}/windows
      -isystem ${clang_resources}/include -I${PROJECT_SOURCE_DIR}/include
      -I${CMAKE_CURRENT_LIST_DIR} -c ${CMAKE_CURRENT_LIST_DIR}/${src}.c -o ${obj}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${src}.c ${client_headers} VERBATIM)
  list(APPEND client_objs ${obj})
endforeach()
add_custom_command(OUTPUT ${capi_dir}/capi_client.exe
  COMMAND ${CMAKE_COMMAND} -E make_directory ${capi_dir}
  COMMAND ${ZFC_LLD_LINK} /nologo /entry:main /subsystem:console /nodefaultlib /safeseh:no
    /out:${capi_dir}/capi_client.exe ${client_objs} $<TARGET_LINKER_FILE:zfctxeff> ${client_libs}
  DEPENDS ${client_objs} zfctxeff VERBATIM)
add_custom_target(capi_client ALL DEPENDS ${capi_dir}/capi_client.exe)
add_dependencies(capi_tests capi_client)
