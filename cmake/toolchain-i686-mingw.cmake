# Cross build for 32-bit Windows: the compilers and search paths are the
# SDK's (one file, so the product and the modules built from the SDK cannot
# be compiled differently); here the test programs also run under Wine.
include(${CMAKE_CURRENT_LIST_DIR}/../sdk/toolchain-i686-mingw.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
