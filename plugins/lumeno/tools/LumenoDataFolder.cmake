# lumeno_data_folder(<var>): Lumeno's data folder on Linux, as the product computes it at run
# time: $XDG_DATA_HOME/Harvelin/Lumeno when XDG_DATA_HOME is an absolute path, else
# ~/.local/share/Harvelin/Lumeno. Evaluated when cmake --install runs.
function(lumeno_data_folder var)
    set(data_home "$ENV{XDG_DATA_HOME}")
    if(NOT IS_ABSOLUTE "${data_home}")
        set(data_home "$ENV{HOME}/.local/share")
    endif()
    set(${var} "${data_home}/Harvelin/Lumeno" PARENT_SCOPE)
endfunction()
