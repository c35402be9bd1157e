# harvelin_add_factory_presets(<Product> <writer target>)
# Runs the product's preset writer at build time; it writes the factory presets into
# <current binary dir>/data/Factory Presets, the layout the preset library reads. The target
# <product>_factory_preset_files (lower case) builds them; cmake --install copies them into the
# product's data folder (see HarvelinInstall.cmake), which it looks up when it runs.
function(harvelin_add_factory_presets product writer)
    string(TOLOWER "${product}" name)
    set(root ${CMAKE_CURRENT_BINARY_DIR}/data)
    set(stamp ${root}/factory-presets.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -E rm -rf "${root}/Factory Presets"
        COMMAND ${writer} ${root}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${writer}
        COMMENT "Writing ${product}'s factory presets"
        VERBATIM)
    add_custom_target(${name}_factory_preset_files ALL DEPENDS ${stamp})
    harvelin_install_product_data(${product} "${root}/Factory Presets")
endfunction()
