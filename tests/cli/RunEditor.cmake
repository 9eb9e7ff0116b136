# Runs the editor's command-line mode, or the console check program, and compares its exit status,
# and its output when an expected-output file is given. Variables: EXE, EMULATOR (optional: runs
# EXE, such as Wine), ARGS (separated by "|"), STATUS, EXPECTED (optional), CONTAINS (optional
# text the output must hold; @PROGRAM@ stands for EXE's name), JSON_ERRORS (optional: run again
# with --json and compare the error count).
string(REPLACE "|" ";" ARGS "${ARGS}")
get_filename_component(program "${EXE}" NAME_WE)
string(REPLACE "@PROGRAM@" "${program}" CONTAINS "${CONTAINS}")
execute_process(COMMAND ${EMULATOR} ${EXE} ${ARGS} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
# The Windows build names files with "\" and may end lines with CR LF; compare as on Linux.
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\\" "/" out "${out}")
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED EXPECTED)
  file(READ ${EXPECTED} expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "output differs from ${EXPECTED}:\n${out}")
  endif()
endif()
if(DEFINED CONTAINS)
  string(FIND "${out}" "${CONTAINS}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "output lacks \"${CONTAINS}\":\n${out}")
  endif()
endif()
if(DEFINED JSON_ERRORS)
  execute_process(COMMAND ${EMULATOR} ${EXE} ${ARGS} --json OUTPUT_VARIABLE json RESULT_VARIABLE status)
  string(JSON errors GET "${json}" errors)
  if(NOT errors EQUAL JSON_ERRORS OR NOT status STREQUAL STATUS)
    message(FATAL_ERROR "--json: ${errors} errors, status ${status}\n${json}")
  endif()
endif()
