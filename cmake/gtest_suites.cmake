# Run by lumo_gtest_suites (cmake/lumo.cmake) after a test program is
# linked: lists its test suites and writes OUT, the CTest file that makes
# each suite one test, named <program>.<suite>, running the program with
# --gtest_filter=<suite>.*.
#
#   -D PROGRAM=<path> -D NAME=<program's name> -D OUT=<file>
#   -D WORKING_DIRECTORY=<folder> -D ENVIRONMENT=<list, ';' as '|'>
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

string(REPLACE "|" ";" environment "${ENVIRONMENT}")
set(tests "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with its dot, before
  # a comment on a typed or parameterised suite; its cases are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(test "${NAME}.${suite}")
    string(APPEND tests
      "add_test([==[${test}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]")
    if(environment)
      string(APPEND tests " ENVIRONMENT [==[${environment}]==]")
    endif()
    string(APPEND tests ")\n")
  endif()
endforeach()
if(tests STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} lists no test suite:\n${listing}")
endif()
file(WRITE "${OUT}" "${tests}")
