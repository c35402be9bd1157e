# Run by ctest: lists the cases of the host conformance suite and adds one test per case for one
# plug-in artefact. Expects HARVELIN_HOST_EXECUTABLE, HARVELIN_HOST_PLUGIN, HARVELIN_HOST_FORMAT
# and HARVELIN_HOST_PREFIX (see harvelin_add_host_conformance in tests/CMakeLists.txt).

set(plugin_arguments "--plugin=${HARVELIN_HOST_PLUGIN}" "--format=${HARVELIN_HOST_FORMAT}"
    ${HARVELIN_HOST_EXTRA_ARGUMENTS})

if(NOT EXISTS "${HARVELIN_HOST_EXECUTABLE}")
    # Not built yet: one test that says so instead of silently running nothing.
    add_test("${HARVELIN_HOST_PREFIX}NOT_BUILT" "${HARVELIN_HOST_EXECUTABLE}" ${plugin_arguments})
    set_tests_properties("${HARVELIN_HOST_PREFIX}NOT_BUILT" PROPERTIES LABELS host)
    return()
endif()

execute_process(
    COMMAND "${HARVELIN_HOST_EXECUTABLE}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE listing_result
    TIMEOUT 120)

if(NOT listing_result EQUAL 0)
    add_test("${HARVELIN_HOST_PREFIX}LISTING_FAILED" "${HARVELIN_HOST_EXECUTABLE}" --gtest_list_tests)
    set_tests_properties("${HARVELIN_HOST_PREFIX}LISTING_FAILED" PROPERTIES LABELS host)
    return()
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")

foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
        set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([A-Za-z0-9_/]+)" AND NOT suite STREQUAL "")
        set(name "${suite}.${CMAKE_MATCH_1}")
        add_test("${HARVELIN_HOST_PREFIX}${name}" "${HARVELIN_HOST_EXECUTABLE}" ${plugin_arguments} "--gtest_filter=${name}")
        set_tests_properties("${HARVELIN_HOST_PREFIX}${name}" PROPERTIES
            LABELS host
            TIMEOUT 600
            SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    endif()
endforeach()
