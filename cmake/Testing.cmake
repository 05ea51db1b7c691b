# A GoogleTest executable registered with CTest.
function(qm_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  # Names carry the executable ("engine_tests.Suite.Case"), so `ctest -R <area>` picks an area.
  set(environment "")
  if(QM_TSAN)
    # Fontconfig and pango's font-loading thread are not instrumented: what the sanitizer
    # reports inside them is theirs to answer for, not ours (tests/tsan.supp).
    set(environment ENVIRONMENT "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp")
  endif()
  if(QM_ASAN)
    # The leak check's exceptions for libraries that are not ours (tests/lsan.supp). The
    # toolkit's accessibility bridge stays unloaded: with no accessibility bus under Xvfb it
    # only leaves its failed connection behind, which the leak check would report.
    # (Two properties of one value each: a list would be split into words on its way
    # through the test discovery.)
    set(environment ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
                    ENVIRONMENT_MODIFICATION "NO_AT_BRIDGE=set:1")
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${environment})
endfunction()
