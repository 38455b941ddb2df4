# Run by CTest (a TEST_INCLUDE_FILES script): one test per benchmark of the built binary,
# labelled `bench`, each run once with a short minimum time. A benchmark that reports an error
# fails its test; a binary that cannot list its benchmarks fails one test of its own.
execute_process(COMMAND "${SHAPEGATE_BENCH_EXE}" --benchmark_list_tests
                OUTPUT_VARIABLE _names RESULT_VARIABLE _listed ERROR_QUIET)
if(NOT _listed EQUAL 0)
  add_test(bench/list "${SHAPEGATE_BENCH_EXE}" --benchmark_list_tests)
  set_tests_properties(bench/list PROPERTIES LABELS bench)
  return()
endif()
string(REPLACE "\n" ";" _names "${_names}")
foreach(_name IN LISTS _names)
  if(_name STREQUAL "")
    continue()
  endif()
  # The filter is a regular expression: match this one name exactly.
  string(REGEX REPLACE "([][.+*?()^$|{}\\\\])" "\\\\\\1" _pattern "${_name}")
  add_test("bench/${_name}" "${SHAPEGATE_BENCH_EXE}" "--benchmark_filter=^${_pattern}$" --benchmark_min_time=0.01)
  set_tests_properties("bench/${_name}" PROPERTIES LABELS bench TIMEOUT 120 FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
endforeach()
