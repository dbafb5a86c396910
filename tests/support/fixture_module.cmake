# zfc_add_fixture_module(<FILE> [DEST folder] [RC script] [LIBS targets]
#   [GROUP g] [TITLE t] [DESC d]   (<empty> for an empty text)
#   [TYPE n] [NUMBER n] [FLAGS f] [DEFAULT_FLAGS f] [OPTION_BYTES n] [HW_EFFECT v]
#   [VERSION v] [FAIL_CALL n] [FAULT_CALL n] [CALL2_RESULT r] [CALL3_RESULT r]
#   [CLAIM name] [PADDING n] [PARAMS n] [PRESET name]
#   [RENDER] [OPTIONS] [RECORD] [DEFAULTS] [NO_INFO] [BLANK] [BARE_CALL2] [RESERVED] [NO_NUL]
#   [NO_NUL_NAME] [NUMBERS] [NAME_TITLE] [DEPEND] [FPU_MEDDLE])
# builds the test effect module (fixture_module.c, which says what each
# keyword does; PARAMS adds the description of fixture_params.c) as <FILE>.TXE in DEST, by default the fixtures folder
# build/tests/fixtures/ that the target zfc_fixtures fills; target fx_<file>.
set(ZFC_FIXTURE_DIR ${CMAKE_BINARY_DIR}/tests/fixtures)
function(zfc_add_fixture_module file)
  set(switches RENDER OPTIONS RECORD DEFAULTS NO_INFO BLANK BARE_CALL2 RESERVED NO_NUL NO_NUL_NAME
    NUMBERS NAME_TITLE DEPEND FPU_MEDDLE)
  set(texts GROUP TITLE DESC CLAIM PRESET)
  set(numbers TYPE NUMBER FLAGS DEFAULT_FLAGS OPTION_BYTES HW_EFFECT VERSION FAIL_CALL
    FAULT_CALL CALL2_RESULT CALL3_RESULT PADDING PARAMS)
  cmake_parse_arguments(F "${switches}" "DEST;RC;${texts};${numbers}" "LIBS" ${ARGN})
  string(TOLOWER fx_${file} target)
  set(dest ${ZFC_FIXTURE_DIR})
  if(F_DEST)
    set(dest ${F_DEST})
  endif()
  set(params_source)
  if(DEFINED F_PARAMS)
    set(params_source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fixture_params.c)
  endif()
  zfc_add_effect_module(${target} DEST ${dest} FILE ${file}
    SOURCES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fixture_module.c ${params_source} ${F_RC})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(defs "FX_NAME=\"${file}\"")
  foreach(key ${texts})
    if(DEFINED F_${key})
      set(value "${F_${key}}")
      if(value STREQUAL "<empty>")
        set(value "")
      endif()
      list(APPEND defs "FX_${key}=\"${value}\"")
    endif()
  endforeach()
  foreach(key ${numbers})
    if(DEFINED F_${key})
      list(APPEND defs "FX_${key}=${F_${key}}")
    endif()
  endforeach()
  foreach(key ${switches})
    if(F_${key})
      list(APPEND defs FX_${key})
    endif()
  endforeach()
  target_compile_definitions(${target} PRIVATE ${defs})
  if(F_LIBS)
    target_link_libraries(${target} PRIVATE ${F_LIBS})
  endif()
  if(NOT F_DEST)
    add_dependencies(zfc_fixtures ${target})
  endif()
endfunction()
