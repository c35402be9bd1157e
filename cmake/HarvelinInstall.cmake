# What `cmake --install` puts where, for the user who runs it.
#
# The folders are decided when the install runs, from that run's HOME and XDG_DATA_HOME, never at
# configure time: a build folder configured by one user (or under one HOME) installs for whoever
# installs from it.
# - VST3 bundles: ~/.vst3, the folder the VST3 format names for a user's plug-ins on Linux;
# - VST2 plug-ins: ~/.vst, the folder most Linux hosts that scan a user folder for VST2 use;
# - each product's factory presets and asset archive: its data folder,
#   $XDG_DATA_HOME/Harvelin/<Product> (~/.local/share/Harvelin/<Product>), where the plug-ins look
#   when they run (so it follows XDG_DATA_HOME, and only that).
# A folder given at configure time (-DHARVELIN_VST3_DIR=<folder>, -DHARVELIN_VST2_DIR=<folder>)
# wins over the user's; an empty one follows the user again. DESTDIR is honoured, for packaging.
#
# The plug-in binaries are stripped as they are installed: a host needs none of their symbols, and
# the build folders keep them for debugging and for the tests. Every file the install writes is
# listed in <data home>/Harvelin/install-manifest.txt, which tools/uninstall.sh reads to remove
# exactly those files and nothing the user made (their presets stay).

set(HARVELIN_VST3_DIR "" CACHE PATH "Where cmake --install puts the VST3 bundles (empty: ~/.vst3 of the user who installs)")
set(HARVELIN_VST2_DIR "" CACHE PATH "Where cmake --install puts the VST2 plug-ins (empty: ~/.vst of the user who installs)")
option(HARVELIN_STRIP_ON_INSTALL "Strip the plug-in binaries that cmake --install copies" ON)

# Earlier build folders froze the first configure's HOME in these; they are read no more.
foreach(stale HARVELIN_VST3_INSTALL_DIR HARVELIN_VST2_INSTALL_DIR)
    if(DEFINED CACHE{${stale}})
        message(STATUS "${stale} (${${stale}}) is no longer read: the plug-in folders follow the "
            "installing user's HOME; give HARVELIN_VST3_DIR or HARVELIN_VST2_DIR for another folder")
        unset(${stale} CACHE)
    endif()
endforeach()

set(_harvelin_install_folders ${CMAKE_CURRENT_LIST_DIR}/HarvelinInstallFolders.cmake)

# harvelin_install_plugin(<juce_add_plugin target>)
# Installs every format the plug-in target builds: the VST3 bundle into the VST3 folder, the VST2
# library into the VST2 folder, each with its binary stripped.
function(harvelin_install_plugin plugin)
    set(strip "")
    if(HARVELIN_STRIP_ON_INSTALL)
        if(NOT CMAKE_STRIP)
            message(FATAL_ERROR "HARVELIN_STRIP_ON_INSTALL is on, but CMake found no strip program")
        endif()
        set(strip "${CMAKE_STRIP}")
    endif()
    foreach(format VST3 VST2)
        if(format STREQUAL "VST2")
            set(artefact_target ${plugin}_VST)
        else()
            set(artefact_target ${plugin}_${format})
        endif()
        if(NOT TARGET ${artefact_target})
            continue()
        endif()
        get_target_property(artefact ${artefact_target} JUCE_PLUGIN_ARTEFACT_FILE)
        install(CODE "
            include(\"${_harvelin_install_folders}\")
            harvelin_plugin_folder(folder ${format} \"${HARVELIN_${format}_DIR}\")
            harvelin_install_plugin_artefact(\"${artefact}\" \"\${folder}\" \"${strip}\")
        ")
        set_property(GLOBAL APPEND PROPERTY HARVELIN_INSTALLED_PLUGINS ${format}:${artefact})
    endforeach()
endfunction()

# harvelin_install_product_data(<Product> <file or folder> [<sub-folder>])
# Installs a file or a folder built for the product into its data folder (or the sub-folder of it).
function(harvelin_install_product_data product source)
    set(below "")
    if(ARGC GREATER 2)
        set(below "/${ARGV2}")
    endif()
    install(CODE "
        include(\"${_harvelin_install_folders}\")
        harvelin_data_folder(folder ${product})
        harvelin_install_data(\"${source}\" \"\${folder}${below}\")
    ")
    get_filename_component(name "${source}" NAME)
    set_property(GLOBAL APPEND PROPERTY HARVELIN_INSTALLED_DATA "${product}${below}/${name}")
endfunction()

# harvelin_install_manifest(): the last install rule, which writes the install manifest. Call it
# at the end of the top-level CMakeLists.txt, after every other install rule.
function(harvelin_install_manifest)
    install(CODE "
        include(\"${_harvelin_install_folders}\")
        harvelin_write_install_manifest()
    ")
endfunction()
