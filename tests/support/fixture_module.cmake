# zfc_add_fixture_module(<FILE> [DEST folder] [RC script] [LIBS targets]
#   [GROUP g] [TITLE t] [DESC d] [CLAIM name] [PRESET name]   (<empty> for an empty text)
#   [TYPE n] [NUMBER n] [FLAGS f] [DEFAULT_FLAGS f] [OPTION_BYTES n] [HW_EFFECT v] [OVERRUN n]
#   [DEFAULTS_OVERRUN n]
#   [VERSION v] [FAIL_CALL n] [FAULT_CALL n] [CALL2_RESULT r] [CALL3_RESULT r] [PARAMS n]
#   [PADDING n] [OPTIONS] [RECORD] [BLANK] [BARE_CALL2] [RESERVED] [NO_NUL] [NO_NUL_NAME]
#   [NUMBERS] [NAME_TITLE] [FPU_MEDDLE] [FPU_PENDING] [DEPEND]   (the record's fields, lower case)
#   [RENDER] [DEFAULTS] [NO_INFO])                  (exports only)
# builds the test effect module fixture_module.c as <FILE>.TXE in DEST, by
# default the fixtures folder build/tests/fixtures/ that the target
# zfc_fixtures fills; target fx_<file>.  The keywords become the module's
# behaviour record (fixture_behaviour.h says what each field does), written
# with the module's .def into a folder of its own:
#   exports     TxEffectInfo (FxSomethingElse instead with NO_INFO),
#               TxEffectRender with RENDER, OPTIONS or RECORD,
#               RecorderState with RECORD, TxEffectDefaults with DEFAULTS,
#               TxEffectParams with PARAMS (fixture_params.c)
#   DEPEND      the type comes from FXDEP.DLL, an import (LIBS fxdep)
#   PADDING n   n bytes that make a bigger file
set(ZFC_FIXTURE_DIR ${CMAKE_BINARY_DIR}/tests/fixtures)

macro(zfc_fixture_default key value)
  if(NOT DEFINED F_${key})
    set(F_${key} "${value}")
  endif()
endmacro()

function(zfc_add_fixture_module file)
  set(exports RENDER DEFAULTS NO_INFO)
  set(switches OPTIONS RECORD BLANK BARE_CALL2 RESERVED NO_NUL NO_NUL_NAME NUMBERS NAME_TITLE
    FPU_MEDDLE FPU_PENDING)
  set(texts GROUP TITLE DESC CLAIM PRESET)
  set(numbers TYPE NUMBER FLAGS DEFAULT_FLAGS OPTION_BYTES HW_EFFECT VERSION FAIL_CALL
    FAULT_CALL CALL2_RESULT CALL3_RESULT PARAMS OVERRUN DEFAULTS_OVERRUN)
  cmake_parse_arguments(F "${exports};${switches};DEPEND" "DEST;RC;PADDING;${texts};${numbers}"
    "LIBS" ${ARGN})
  string(TOLOWER fx_${file} target)
  set(dest ${ZFC_FIXTURE_DIR})
  if(F_DEST)
    set(dest ${F_DEST})
  endif()

  # What a keyword left out means.
  zfc_fixture_default(GROUP Fixtures)
  zfc_fixture_default(TITLE Fixture)
  zfc_fixture_default(DESC "A test effect module")
  zfc_fixture_default(PRESET shared)
  zfc_fixture_default(VERSION TXE_INTERFACE_VERSION)
  zfc_fixture_default(CALL2_RESULT 1)
  zfc_fixture_default(CALL3_RESULT 1)
  if(DEFINED F_NUMBER)
    zfc_fixture_default(TYPE ${F_NUMBER})
    zfc_fixture_default(FLAGS 0)
    zfc_fixture_default(DEFAULT_FLAGS 0)
  else()
    zfc_fixture_default(TYPE 7)
    zfc_fixture_default(FLAGS 0x80)
    zfc_fixture_default(DEFAULT_FLAGS 0x33)
  endif()

  set(fields "    .name = \"${file}\",\n")
  foreach(key ${texts})
    if(DEFINED F_${key})
      set(value "${F_${key}}")
      if(value STREQUAL "<empty>")
        set(value "")
      endif()
      string(REPLACE "\\" "\\\\" value "${value}")
      string(REPLACE "\"" "\\\"" value "${value}")
      string(TOLOWER ${key} field)
      string(APPEND fields "    .${field} = \"${value}\",\n")
    endif()
  endforeach()
  foreach(key ${numbers})
    if(DEFINED F_${key})
      string(TOLOWER ${key} field)
      string(APPEND fields "    .${field} = ${F_${key}},\n")
    endif()
  endforeach()
  foreach(key ${switches})
    if(F_${key})
      string(TOLOWER ${key} field)
      string(APPEND fields "    .${field} = 1,\n")
    endif()
  endforeach()
  if(F_DEPEND)
    string(APPEND fields "    .depend = FxDepValue,\n")
  endif()
  set(padding "")
  if(F_PADDING)
    set(padding "static volatile const char padding[${F_PADDING}] = {1};\n\n")
    string(APPEND fields "    .padding = padding,\n")
  endif()

  set(def "EXPORTS\n")
  if(F_NO_INFO)
    string(APPEND def "    FxSomethingElse\n")
  else()
    string(APPEND def "    TxEffectInfo\n")
  endif()
  if(F_RENDER OR F_OPTIONS OR F_RECORD)
    string(APPEND def "    TxEffectRender\n")
  endif()
  if(F_RECORD)
    string(APPEND def "    RecorderState\n")
  endif()
  if(F_DEFAULTS)
    string(APPEND def "    TxEffectDefaults\n")
  endif()
  set(params_source)
  if(DEFINED F_PARAMS)
    string(APPEND def "    TxEffectParams\n")
    set(params_source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fixture_params.c)
  endif()

  set(variant ${CMAKE_CURRENT_BINARY_DIR}/${target})
  file(CONFIGURE OUTPUT ${variant}/fixture_variant.h CONTENT
    "/* ${file}: written by zfc_add_fixture_module. */\n${padding}const FIXTURE_BEHAVIOUR g_fixture = {\n${fields}};\n"
    @ONLY)
  file(CONFIGURE OUTPUT ${variant}/${file}.def CONTENT "${def}" @ONLY)

  zfc_add_effect_module(${target} DEST ${dest} FILE ${file}
    SOURCES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fixture_module.c ${params_source}
    ${variant}/${file}.def ${F_RC})
  target_include_directories(${target} PRIVATE ${variant} ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  if(F_LIBS)
    target_link_libraries(${target} PRIVATE ${F_LIBS})
  endif()
  if(NOT F_DEST)
    add_dependencies(zfc_fixtures ${target})
  endif()
endfunction()
