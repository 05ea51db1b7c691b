# The production profile's settings checks, run in script mode (cmake -P), so the cases
# need no configuring of the whole project. Without CASE_SETTINGS this file is the driver:
# it runs itself once per case and compares the outcome.
cmake_minimum_required(VERSION 3.25)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/../../cmake)

if(DEFINED CASE_SETTINGS)
  # One case: the production defaults, then the case's overrides ("NAME=value,...").
  include(Profiles)
  qm_profile_defaults(production)
  foreach(_s ${QM_HOST_SETTINGS})
    set(QM_${_s} "${QM_${_s}_DEFAULT}")
  endforeach()
  set(QM_INSTALLER_MD5 "")
  string(REPLACE "," ";" _pairs "${CASE_SETTINGS}")
  foreach(_pair ${_pairs})
    string(REGEX MATCH "^([A-Z0-9_]+)=(.*)$" _ "${_pair}")
    set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
  qm_check_production_settings()
  message(STATUS "accepted")
  return()
endif()

set(_digest "QM_INSTALLER_MD5=9e107d9d372bb6826bd81d3542a419d6")
# name | settings | expected text in the output ("accepted" when it must pass)
set(_cases
  "defaults with a digest|${_digest}|accepted"
  "no digest|NONE=|needs the MD5 digest"
  "a short digest|QM_INSTALLER_MD5=9e107d9d|needs the MD5 digest"
  "a digest with other letters|QM_INSTALLER_MD5=9e107d9d372bb6826bd81d3542a419zz|needs the MD5 digest"
  "a plain-http mirror|${_digest},QM_MIRROR_HOST=http://dl.quillmarsh.com|QM_MIRROR_HOST is 'http://dl.quillmarsh.com'"
  "an empty log host|${_digest},QM_WEBLOG_HOST=|QM_WEBLOG_HOST is ''")
set(_failures 0)
foreach(_case ${_cases})
  string(REPLACE "|" ";" _fields "${_case}")
  list(GET _fields 0 _name)
  list(GET _fields 1 _settings)
  list(GET _fields 2 _expected)
  execute_process(
    COMMAND ${CMAKE_COMMAND} "-DCASE_SETTINGS=${_settings}" -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  string(REGEX REPLACE "[ \n]+" " " _flat "${_out}")
  if(_expected STREQUAL "accepted")
    set(_ok FALSE)
    if(_result EQUAL 0 AND _flat MATCHES "accepted")
      set(_ok TRUE)
    endif()
  else()
    set(_ok FALSE)
    string(FIND "${_flat}" "${_expected}" _at)
    if(NOT _result EQUAL 0 AND _at GREATER -1)
      set(_ok TRUE)
    endif()
  endif()
  if(NOT _ok)
    message("FAILED: ${_name}: expected '${_expected}', exit ${_result}:\n${_out}")
    math(EXPR _failures "${_failures} + 1")
  endif()
endforeach()
if(_failures GREATER 0)
  message(FATAL_ERROR "${_failures} production-profile case(s) failed")
endif()
message(STATUS "every production-profile case passed")
