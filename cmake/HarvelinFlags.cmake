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

# The project's own code gets the framework's recommended warnings; the framework's modules do not
# (they warn dozens of times under GCC 12 from inside the framework).
function(harvelin_project_target target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
endfunction()
