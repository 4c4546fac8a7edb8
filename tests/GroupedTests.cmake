# Run by ctest before the tests start (a test include file): lists the tests
# of one test program and registers them with ctest a few at a time, each
# group one process. Starting a sanitized test program costs more processor
# time than most single tests do, so one process per test would spend most
# of the run starting programs.
# Set by the include file: TALLYRA_TEST_PROGRAM, TALLYRA_TEST_AREA,
# TALLYRA_TEST_TIMEOUT, TALLYRA_TEST_GROUP_SIZE.

set(area "${TALLYRA_TEST_AREA}")
if(NOT EXISTS "${TALLYRA_TEST_PROGRAM}")
  add_test("${area}: not built" "${TALLYRA_TEST_PROGRAM}")
  set_tests_properties("${area}: not built" PROPERTIES LABELS "${area}")
  return()
endif()

execute_process(COMMAND "${TALLYRA_TEST_PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors
                RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  # The listing failed: register the program itself so the run fails and
  # shows why.
  add_test("${area}: listing failed" "${TALLYRA_TEST_PROGRAM}" --gtest_list_tests)
  set_tests_properties("${area}: listing failed" PROPERTIES LABELS "${area}")
  message(WARNING "${TALLYRA_TEST_PROGRAM} --gtest_list_tests failed (${status}): ${listing_errors}")
  return()
endif()

# Lines of the listing: "Suite." then "  Case", each maybe followed by a
# "# GetParam() = ..." comment.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(names "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^  +([^ ].*)$")
    set(case "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "^DISABLED_|/DISABLED_" AND NOT case MATCHES "^DISABLED_")
      list(APPEND names "${suite}${case}")
    endif()
  elseif(line MATCHES "^([^ ].*\\.)$")
    set(suite "${CMAKE_MATCH_1}")
  endif()
endforeach()

# Groups of consecutive tests, in the program's order; each group is named
# after its first test.
list(LENGTH names count)
set(start 0)
while(start LESS count)
  math(EXPR stop "${start} + ${TALLYRA_TEST_GROUP_SIZE}")
  if(stop GREATER count)
    set(stop ${count})
  endif()
  math(EXPR size "${stop} - ${start}")
  list(SUBLIST names ${start} ${size} group)
  list(GET group 0 first)
  list(JOIN group ":" filter)
  if(size EQUAL 1)
    set(name "${area}: ${first}")
  else()
    math(EXPR more "${size} - 1")
    set(name "${area}: ${first} and ${more} more")
  endif()
  add_test("${name}" "${TALLYRA_TEST_PROGRAM}" "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES LABELS "${area}" TIMEOUT ${TALLYRA_TEST_TIMEOUT}
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  set(start ${stop})
endwhile()
