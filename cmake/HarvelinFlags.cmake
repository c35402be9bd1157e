# Flags shared by every target of the project.
#
# Floating point stays strict everywhere: no -ffast-math, and -ffp-contract=off so that the
# compiler never fuses a multiply-add the DSP design leaves unfused (std::fma where it is fused).
# SSE2 is the x86_64 baseline; nothing is built with -march=native.
add_compile_options(-ffp-contract=off)

if(HARVELIN_SANITIZE AND HARVELIN_TSAN)
    message(FATAL_ERROR "HARVELIN_SANITIZE and HARVELIN_TSAN cannot be combined")
endif()

if(HARVELIN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(HARVELIN_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# The sanitizer builds need file and line in their reports, not the types and local variables of
# full debug information: -g1 keeps the line tables and function names and takes a fraction of the
# disk (it comes after the build type's -g, so it wins). Their instrumented binaries also carry a
# relocation for every pointer in their data (the sanitizers' descriptors of globals and types);
# packed relative relocations (DT_RELR, read by the C library since 2.36) store those in a few bytes
# each instead of 24, a quarter of each test executable's size.
if(HARVELIN_SANITIZE OR HARVELIN_TSAN)
    add_compile_options(-g1)
    add_link_options(-Wl,-z,pack-relative-relocs)
endif()

# The project's own code gets the framework's recommended warnings, as errors where
# HARVELIN_WARNINGS_AS_ERRORS is on (tools/run-tests.sh, and so CI, turns it on). The framework's
# modules and its plug-in clients are not ours and are compiled without warnings (see
# builds/framework/CMakeLists.txt); their headers, and the VST2 headers, are system headers to our
# code.
option(HARVELIN_WARNINGS_AS_ERRORS "Fail the build on a warning in the project's own code" OFF)

function(harvelin_project_target target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
    if(HARVELIN_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
