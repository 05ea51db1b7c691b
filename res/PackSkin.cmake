# Stages the skin package and zips it (cmake -P). Inputs (-D):
#   SKIN_SOURCE_DIR  res/skin          ART_DIR  the generated images
#   STAGE_DIR        scratch folder    OUTPUT_ZIP  the archive to write
#   DOWNLOAD_URL, EXTRA_DOWNLOAD_URL   addresses for the built-in record
#   INSTALLER_FILE   measure this file for Md5 and Filesize, or else
#   INSTALLER_MD5, INSTALLER_SIZE      the values themselves
cmake_minimum_required(VERSION 3.25)

foreach(_v SKIN_SOURCE_DIR ART_DIR STAGE_DIR OUTPUT_ZIP)
  if(NOT DEFINED ${_v} OR "${${_v}}" STREQUAL "")
    message(FATAL_ERROR "PackSkin: ${_v} is not set")
  endif()
endforeach()

if(DEFINED INSTALLER_FILE AND NOT "${INSTALLER_FILE}" STREQUAL "")
  if(NOT EXISTS "${INSTALLER_FILE}")
    message(FATAL_ERROR "PackSkin: installer ${INSTALLER_FILE} does not exist")
  endif()
  file(MD5 "${INSTALLER_FILE}" INSTALLER_MD5)
  file(SIZE "${INSTALLER_FILE}" INSTALLER_SIZE)
endif()
if(NOT DEFINED INSTALLER_SIZE OR "${INSTALLER_SIZE}" STREQUAL "")
  set(INSTALLER_SIZE 0)
endif()
# CMake regular expressions have no repetition counts: check length and digits apart.
string(LENGTH "${INSTALLER_MD5}" _md5_length)
if(NOT _md5_length EQUAL 0 AND NOT (_md5_length EQUAL 32 AND INSTALLER_MD5 MATCHES "^[0-9a-fA-F]+$"))
  message(FATAL_ERROR "PackSkin: '${INSTALLER_MD5}' is not an MD5 digest")
endif()
if(NOT INSTALLER_SIZE MATCHES "^[0-9]+$")
  message(FATAL_ERROR "PackSkin: '${INSTALLER_SIZE}' is not a file size")
endif()

# Values land in XML attributes: escape what would end or change the attribute.
function(xml_attribute out value)
  string(REPLACE "&" "&amp;" value "${value}")
  string(REPLACE "<" "&lt;" value "${value}")
  string(REPLACE ">" "&gt;" value "${value}")
  string(REPLACE "\"" "&quot;" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
xml_attribute(QM_DOWNLOAD_URL "${DOWNLOAD_URL}")
xml_attribute(QM_EXTRA_DOWNLOAD_URL "${EXTRA_DOWNLOAD_URL}")
string(TOLOWER "${INSTALLER_MD5}" QM_INSTALLER_MD5)
set(QM_INSTALLER_SIZE "${INSTALLER_SIZE}")

# A fresh stage, so a file removed from the sources leaves the package too.
file(REMOVE_RECURSE "${STAGE_DIR}")
file(COPY "${SKIN_SOURCE_DIR}/" DESTINATION "${STAGE_DIR}")
file(COPY "${ART_DIR}/" DESTINATION "${STAGE_DIR}")
configure_file("${SKIN_SOURCE_DIR}/configure/configure.xml"
               "${STAGE_DIR}/configure/configure.xml" @ONLY)

file(STRINGS "${STAGE_DIR}/configure/configure.xml" _left REGEX "@[A-Z_]+@")
if(_left)
  message(FATAL_ERROR "PackSkin: unfilled placeholder in configure.xml: ${_left}")
endif()

# zip adds to an existing archive, so start from nothing. Folders are entries of their own;
# each file is deflated unless deflating would make it larger.
file(REMOVE "${OUTPUT_ZIP}")
find_program(_zip zip REQUIRED)
execute_process(
  COMMAND "${_zip}" -r -X -q -9 "${OUTPUT_ZIP}" .
  WORKING_DIRECTORY "${STAGE_DIR}"
  RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  file(REMOVE "${OUTPUT_ZIP}")
  message(FATAL_ERROR "PackSkin: zip failed (${_rc})")
endif()
