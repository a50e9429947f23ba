# Registers a GoogleTest program with CTest as one test per suite rather than one per test case.
# Every process of a test program pays for loading it, making the application object and, under
# the sanitizers, mapping shadow memory and scanning for leaks at exit: about a second per process
# in the sanitizer build, which one process per case spent a thousand times over. The suites are
# read from the program when CTest runs, so that a new suite needs no reconfiguring.
#   tarvi_test_suites(target LABEL layer ENVIRONMENT var=value... EXCLUDE suite...)
# EXCLUDE names suites that are left to tests of their own.
function(tarvi_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL" "ENVIRONMENT;EXCLUDE")
  set(listing "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  file(GENERATE OUTPUT "${listing}" CONTENT "
set(program [==[$<TARGET_FILE:${target}>]==])
set(environment [==[${arg_ENVIRONMENT}]==])
set(excluded [==[${arg_EXCLUDE}]==])
if(NOT EXISTS \"\${program}\")
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
  return()
endif()
execute_process(COMMAND [==[${CMAKE_COMMAND}]==] -E env \${environment} \"\${program}\" --gtest_list_tests
  OUTPUT_VARIABLE listed RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  add_test([==[${target}_CANNOT_LIST]==] \"\${program}\" --gtest_list_tests)
  return()
endif()
string(REPLACE \"\\n\" \";\" lines \"\${listed}\")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with a dot, or with a dot and a comment
  # naming its type parameter; its cases follow, indented.
  if(NOT line MATCHES \"^([^ #][^ ]*)\\\\.( .*)?$\")
    continue()
  endif()
  set(suite \"\${CMAKE_MATCH_1}\")
  list(FIND excluded \"\${suite}\" at)
  if(at EQUAL -1)
    add_test(\"\${suite}\" \"\${program}\" \"--gtest_filter=\${suite}.*\")
    set_tests_properties(\"\${suite}\" PROPERTIES ENVIRONMENT \"\${environment}\" LABELS [==[${arg_LABEL}]==])
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${listing}")
endfunction()
