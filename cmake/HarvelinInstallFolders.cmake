# Install-time helpers, included by the install rules of HarvelinInstall.cmake while
# `cmake --install` runs: the folders are looked up then, from that run's environment.

# harvelin_data_home(<var>): $XDG_DATA_HOME when it is an absolute path, else ~/.local/share (the
# rule of the XDG base directories, as the plug-ins apply it at run time).
function(harvelin_data_home var)
    set(data_home "$ENV{XDG_DATA_HOME}")
    if(NOT IS_ABSOLUTE "${data_home}")
        set(data_home "$ENV{HOME}/.local/share")
    endif()
    set(${var} "${data_home}" PARENT_SCOPE)
endfunction()

# harvelin_data_folder(<var> <Product>): the product's data folder on Linux, as the plug-ins
# compute it at run time: <data home>/Harvelin/<Product>.
function(harvelin_data_folder var product)
    harvelin_data_home(data_home)
    set(${var} "${data_home}/Harvelin/${product}" PARENT_SCOPE)
    _harvelin_install_root("${data_home}")
endfunction()

# harvelin_plugin_folder(<var> VST3|VST2 <folder given at configure time, or empty>)
function(harvelin_plugin_folder var format explicit)
    if(NOT explicit STREQUAL "")
        set(folder "${explicit}")
    elseif(format STREQUAL "VST3")
        set(folder "$ENV{HOME}/.vst3")
    else()
        set(folder "$ENV{HOME}/.vst")
    endif()
    if("$ENV{HOME}" STREQUAL "" AND explicit STREQUAL "")
        message(FATAL_ERROR "HOME is not set: no folder for the ${format} plug-ins")
    endif()
    set(${var} "${folder}" PARENT_SCOPE)
    _harvelin_install_root("${folder}")
endfunction()

# harvelin_install_plugin_artefact(<bundle or library> <folder> <strip program or empty>)
# Copies a VST3 bundle (a folder) or a VST2 library into <folder> and strips the binary it holds.
function(harvelin_install_plugin_artefact artefact folder strip)
    get_filename_component(name "${artefact}" NAME)
    _harvelin_install_and_record("${artefact}" "${folder}")
    if(IS_DIRECTORY "${artefact}")
        get_filename_component(stem "${artefact}" NAME_WE)
        set(binary "${folder}/${name}/Contents/x86_64-linux/${stem}.so")
    else()
        set(binary "${folder}/${name}")
    endif()
    if(NOT strip STREQUAL "")
        execute_process(COMMAND "${strip}" "$ENV{DESTDIR}${binary}" RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "could not strip $ENV{DESTDIR}${binary}")
        endif()
    endif()
    set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} PARENT_SCOPE)
endfunction()

# harvelin_install_data(<file or folder> <folder>)
function(harvelin_install_data source folder)
    _harvelin_install_and_record("${source}" "${folder}")
    set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} PARENT_SCOPE)
endfunction()

# Writes the list of installed files, with the folders they were installed below, into
# <data home>/Harvelin/install-manifest.txt, keeping what an earlier install listed (it may have
# gone to other folders). Paths are absolute, without DESTDIR.
function(harvelin_write_install_manifest)
    harvelin_data_home(data_home)
    _harvelin_install_root("${data_home}")
    set(manifest "${data_home}/Harvelin/install-manifest.txt")
    get_property(roots GLOBAL PROPERTY HARVELIN_INSTALL_ROOTS)
    get_property(files GLOBAL PROPERTY HARVELIN_INSTALL_FILES)
    set(lines "")
    foreach(root IN LISTS roots)
        list(APPEND lines "root ${root}")
    endforeach()
    foreach(file IN LISTS files)
        list(APPEND lines "file ${file}")
    endforeach()
    set(written "$ENV{DESTDIR}${manifest}")
    if(EXISTS "${written}")
        file(STRINGS "${written}" earlier REGEX "^(root|file) /")
        list(APPEND lines ${earlier})
    endif()
    list(REMOVE_DUPLICATES lines)
    list(SORT lines)
    list(JOIN lines "\n" text)
    file(WRITE "${written}" "# Written by cmake --install for the Harvelin plug-ins: the files it installed (file) and the
# folders it installed them below (root). tools/uninstall.sh removes these files, then every
# folder below a root that they leave empty.
${text}
")
    message(STATUS "Install manifest: ${written}")
endfunction()

function(_harvelin_install_root folder)
    set_property(GLOBAL APPEND PROPERTY HARVELIN_INSTALL_ROOTS "${folder}")
endfunction()

# file(INSTALL) of <source> into <folder>, recording the files it wrote (without DESTDIR).
function(_harvelin_install_and_record source folder)
    set(before ${CMAKE_INSTALL_MANIFEST_FILES})
    file(INSTALL "${source}" DESTINATION "${folder}" USE_SOURCE_PERMISSIONS)
    set(after ${CMAKE_INSTALL_MANIFEST_FILES})
    list(LENGTH before skip)
    list(SUBLIST after ${skip} -1 written)
    foreach(file IN LISTS written)
        if(NOT "$ENV{DESTDIR}" STREQUAL "")
            string(LENGTH "$ENV{DESTDIR}" length)
            string(SUBSTRING "${file}" ${length} -1 file)
        endif()
        set_property(GLOBAL APPEND PROPERTY HARVELIN_INSTALL_FILES "${file}")
    endforeach()
    # CMake's own install_manifest.txt in the build folder lists them too.
    set(CMAKE_INSTALL_MANIFEST_FILES ${after} PARENT_SCOPE)
endfunction()
