# Run by ctest: lists the cases of the host conformance suite and adds one test per case for one
# plug-in artefact. Expects HARVELIN_HOST_EXECUTABLE, HARVELIN_HOST_PLUGIN, HARVELIN_HOST_FORMAT
# and HARVELIN_HOST_PREFIX, and takes HARVELIN_HOST_CASES (a case name pattern with * wildcards:
# only the matching cases), HARVELIN_HOST_LABELS and HARVELIN_HOST_ENVIRONMENT (see
# harvelin_add_host_conformance in tests/CMakeLists.txt).

if(NOT DEFINED HARVELIN_HOST_CASES)
    set(HARVELIN_HOST_CASES "*")
endif()
if(NOT DEFINED HARVELIN_HOST_LABELS)
    set(HARVELIN_HOST_LABELS host)
endif()

set(plugin_arguments "--plugin=${HARVELIN_HOST_PLUGIN}" "--format=${HARVELIN_HOST_FORMAT}"
    ${HARVELIN_HOST_EXTRA_ARGUMENTS})

if(NOT EXISTS "${HARVELIN_HOST_EXECUTABLE}")
    # Not built yet: one test that says so instead of silently running nothing.
    add_test("${HARVELIN_HOST_PREFIX}NOT_BUILT" "${HARVELIN_HOST_EXECUTABLE}" ${plugin_arguments})
    set_tests_properties("${HARVELIN_HOST_PREFIX}NOT_BUILT" PROPERTIES LABELS "${HARVELIN_HOST_LABELS}")
    return()
endif()

execute_process(
    COMMAND "${HARVELIN_HOST_EXECUTABLE}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE listing_result
    TIMEOUT 120)

if(NOT listing_result EQUAL 0)
    add_test("${HARVELIN_HOST_PREFIX}LISTING_FAILED" "${HARVELIN_HOST_EXECUTABLE}" --gtest_list_tests)
    set_tests_properties("${HARVELIN_HOST_PREFIX}LISTING_FAILED" PROPERTIES LABELS "${HARVELIN_HOST_LABELS}")
    return()
endif()

# The case pattern as a regular expression (case names hold letters, digits, _, / and .).
string(REPLACE "." "\\." case_regex "${HARVELIN_HOST_CASES}")
string(REPLACE "*" ".*" case_regex "^${case_regex}$")

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(entered 0)

foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
        set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([A-Za-z0-9_/]+)" AND NOT suite STREQUAL "")
        set(name "${suite}.${CMAKE_MATCH_1}")
        if(NOT name MATCHES "${case_regex}")
            continue()
        endif()
        add_test("${HARVELIN_HOST_PREFIX}${name}" "${HARVELIN_HOST_EXECUTABLE}" ${plugin_arguments} "--gtest_filter=${name}")
        # Generous: an editor case of the sanitizer build takes minutes while every other case runs.
        set_tests_properties("${HARVELIN_HOST_PREFIX}${name}" PROPERTIES
            LABELS "${HARVELIN_HOST_LABELS}"
            TIMEOUT 1500
            SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
        if(HARVELIN_HOST_ENVIRONMENT)
            set_tests_properties("${HARVELIN_HOST_PREFIX}${name}" PROPERTIES
                ENVIRONMENT "${HARVELIN_HOST_ENVIRONMENT}")
        endif()
        math(EXPR entered "${entered} + 1")
    endif()
endforeach()

if(entered EQUAL 0)
    # A pattern that matches no case would run nothing without a word: one failing test says so.
    add_test("${HARVELIN_HOST_PREFIX}NO_CASE_MATCHES" "${HARVELIN_HOST_EXECUTABLE}" ${plugin_arguments}
        "--gtest_filter=${HARVELIN_HOST_CASES}")
    set_tests_properties("${HARVELIN_HOST_PREFIX}NO_CASE_MATCHES" PROPERTIES
        LABELS "${HARVELIN_HOST_LABELS}" WILL_FAIL TRUE)
endif()
