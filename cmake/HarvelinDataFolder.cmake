# harvelin_data_folder(<var> <Product>): the product's data folder on Linux, as the plug-ins
# compute it at run time: $XDG_DATA_HOME/Harvelin/<Product> when XDG_DATA_HOME is an absolute
# path, else ~/.local/share/Harvelin/<Product>. Evaluated when cmake --install runs.
function(harvelin_data_folder var product)
    set(data_home "$ENV{XDG_DATA_HOME}")
    if(NOT IS_ABSOLUTE "${data_home}")
        set(data_home "$ENV{HOME}/.local/share")
    endif()
    set(${var} "${data_home}/Harvelin/${product}" PARENT_SCOPE)
endfunction()
