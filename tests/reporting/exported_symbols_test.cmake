# The web-log library's dynamic symbol table defines the three exports and nothing else.
# Run as: cmake -DNM=<nm> -DLIBRARY=<path> -P exported_symbols_test.cmake
execute_process(COMMAND ${NM} -D --defined-only --format=just-symbols ${LIBRARY}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed: ${err}")
endif()
string(REGEX REPLACE "\n$" "" out "${out}")
string(REPLACE "\n" ";" symbols "${out}")
list(SORT symbols)
if(NOT symbols STREQUAL "CreateExportObj;DestroyExportObj;NSISLog")
  message(FATAL_ERROR "defined dynamic symbols: ${symbols}")
endif()
message(STATUS "only the three exports are visible")
