# quillon_data_folder(<var>): Quillon's data folder on Linux, as the products compute it at run
# time: $XDG_DATA_HOME/Harvelin/Quillon when XDG_DATA_HOME is an absolute path, else
# ~/.local/share/Harvelin/Quillon. Evaluated when cmake --install runs.
function(quillon_data_folder var)
    set(data_home "$ENV{XDG_DATA_HOME}")
    if(NOT IS_ABSOLUTE "${data_home}")
        set(data_home "$ENV{HOME}/.local/share")
    endif()
    set(${var} "${data_home}/Harvelin/Quillon" PARENT_SCOPE)
endfunction()
