# The artwork pipeline every editor uses: its images are made at build time from text sources kept
# under the product's artwork/ folder, and compiled into the product together with its fonts.
#
# - Images are SVG drawings rendered by rsvg-convert (Debian's librsvg2-bin) to PNG at the exact
#   pixel size of the resource. A double-density resource ("<name>2x_png") is rendered from the
#   same SVG at twice the size, never scaled up from the small PNG.
# - Filmstrips (knob frames and the like) are computed frame by frame from one drawing by
#   harvelin_filmstrip, a small tool on the framework's renderer that needs no display: see
#   harvelin_artwork_filmstrip below.
# - Fonts are copied from Debian fonts-* packages under the file name that gives the resource
#   name the editor asks for ("CanterBold.otf" is found as "CanterBold_otf").
# - Everything is compiled in as the framework's binary data (juceaide): one target per product,
#   in the product's own namespace, whose generated getNamedResource is the name-hash lookup the
#   editors register with their widget kit.
#
# Text inside an SVG names a font family of an installed fonts-* package explicitly, so a fresh
# machine renders the same labels. A missing tool or font stops the configure with the name of the
# Debian package that brings it.

find_program(HARVELIN_RSVG_CONVERT rsvg-convert)
if(NOT HARVELIN_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert was not found: install the Debian package librsvg2-bin "
                        "(it renders the editors' artwork at build time)")
endif()

set(HARVELIN_ARTWORK_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Splits "<W>x<H>" into two output variables; stops on anything else.
function(_harvelin_artwork_size text width_var height_var)
    if(NOT text MATCHES "^([0-9]+)x([0-9]+)$")
        message(FATAL_ERROR "Artwork: \"${text}\" is not a pixel size of the form <width>x<height>")
    endif()
    set(${width_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
    set(${height_var} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

# Adds the rule that renders svg to png at width x height pixels.
function(_harvelin_artwork_render svg png width height)
    add_custom_command(OUTPUT ${png}
        COMMAND ${HARVELIN_RSVG_CONVERT} --width ${width} --height ${height} --format png
                --output ${png} ${svg}
        DEPENDS ${svg}
        COMMENT "Rendering artwork ${png}"
        VERBATIM)
endfunction()

# The SVG source of a drawing: <source dir>/<drawing>.svg as it is, or, with template values
# ("KEY=value" pairs), a copy filled in at configure time (every "@KEY@" replaced) under the
# image's own name, so one drawing serves a family of images (on and off states, numbered
# buttons).
function(_harvelin_artwork_source out_var source_dir output_dir drawing image_name)
    set(svg ${source_dir}/${drawing}.svg)
    if(NOT EXISTS ${svg})
        message(FATAL_ERROR "Artwork: the drawing ${svg} does not exist")
    endif()
    if(ARGN)
        foreach(pair IN LISTS ARGN)
            string(REGEX MATCH "^([A-Z_]+)=(.*)$" matched "${pair}")
            set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
        endforeach()
        set(filled ${output_dir}/svg/${image_name}.svg)
        configure_file(${svg} ${filled} @ONLY)
        set(svg ${filled})
    endif()
    set(${out_var} ${svg} PARENT_SCOPE)
endfunction()

# harvelin_artwork_filmstrip(<files_var>
#     NAME <resource base> SIZE <W>x<H> FRAMES <count>
#     [SOURCE_DIR <dir>] [DOUBLE_DENSITY] [HORIZONTAL]
#     [BASE <drawing>] [POINTER <drawing>] [SWEEP <degrees>]
#     [ARC <cx> <cy> <radius> <thickness> <AARRGGBB>])
#
# A filmstrip of <count> frames of <W> x <H> pixels, one under the other (HORIZONTAL: side by
# side), written as <name>.png (and <name>2x.png at twice the size with DOUBLE_DENSITY). Frame i
# stands for the value v = i / (count - 1). Each frame is the BASE drawing (rendered once: its
# lighting never turns), the POINTER drawing turned about the frame's centre by
# (v - 0.5) * SWEEP degrees clockwise (drawn pointing to twelve o'clock), and, with ARC, a lit arc
# of the given radius and thickness (frame pixels) from the start of the sweep to v, centred on
# (cx, cy). Drawings are <SOURCE_DIR>/<drawing>.svg (SOURCE_DIR defaults to artwork/ of the
# current source folder); SWEEP defaults to 270. The PNG files made are appended to <files_var>.
function(harvelin_artwork_filmstrip files_var)
    cmake_parse_arguments(ARG "DOUBLE_DENSITY;HORIZONTAL" "NAME;SIZE;FRAMES;SOURCE_DIR;BASE;POINTER;SWEEP" "ARC" ${ARGN})
    if(NOT ARG_NAME OR NOT ARG_SIZE OR NOT ARG_FRAMES)
        message(FATAL_ERROR "harvelin_artwork_filmstrip needs NAME, SIZE and FRAMES")
    endif()
    if(NOT ARG_BASE AND NOT ARG_POINTER AND NOT ARG_ARC)
        message(FATAL_ERROR "harvelin_artwork_filmstrip ${ARG_NAME}: nothing to draw (BASE, POINTER or ARC)")
    endif()
    if(NOT ARG_SOURCE_DIR)
        set(ARG_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/artwork)
    endif()
    if(NOT ARG_SWEEP)
        set(ARG_SWEEP 270)
    endif()
    _harvelin_artwork_size(${ARG_SIZE} width height)
    set(output_dir ${CMAKE_CURRENT_BINARY_DIR}/filmstrips)
    set(files ${${files_var}})

    set(scales 1)
    if(ARG_DOUBLE_DENSITY)
        list(APPEND scales 2)
    endif()
    foreach(scale IN LISTS scales)
        math(EXPR w "${width} * ${scale}")
        math(EXPR h "${height} * ${scale}")
        set(suffix "")
        if(scale EQUAL 2)
            set(suffix "2x")
        endif()
        set(arguments --frames ${ARG_FRAMES} --size ${width} ${height} --scale ${scale} --sweep ${ARG_SWEEP})
        set(inputs "")
        foreach(layer BASE POINTER)
            if(ARG_${layer})
                _harvelin_artwork_source(svg ${ARG_SOURCE_DIR} ${output_dir} ${ARG_${layer}} ${ARG_${layer}})
                set(layer_png ${output_dir}/layers/${ARG_NAME}-${ARG_${layer}}${suffix}.png)
                file(MAKE_DIRECTORY ${output_dir}/layers)
                _harvelin_artwork_render(${svg} ${layer_png} ${w} ${h})
                string(TOLOWER ${layer} option)
                list(APPEND arguments --${option} ${layer_png})
                list(APPEND inputs ${layer_png})
            endif()
        endforeach()
        if(ARG_ARC)
            list(APPEND arguments --arc ${ARG_ARC})
        endif()
        if(ARG_HORIZONTAL)
            list(APPEND arguments --horizontal)
        endif()
        set(png ${output_dir}/${ARG_NAME}${suffix}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND harvelin_filmstrip --output ${png} ${arguments}
            DEPENDS harvelin_filmstrip ${inputs}
            COMMENT "Drawing filmstrip ${png}"
            VERBATIM)
        list(APPEND files ${png})
    endforeach()
    set(${files_var} ${files} PARENT_SCOPE)
endfunction()

# The framework's binary-data library (what juce_add_binary_data makes: BinaryData1..N.cpp and
# a header with getNamedResource, written by juceaide), for files that are made at build time:
# the framework's own function checks that its inputs exist at configure time and reruns only
# when the list of files changes, not when a file does.
function(_harvelin_binary_data target namespace)
    set(files ${ARGN})
    list(LENGTH files count)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_binarydata)
    file(MAKE_DIRECTORY ${folder})
    set(outputs "")
    foreach(index RANGE 1 ${count})
        list(APPEND outputs ${folder}/BinaryData${index}.cpp)
    endforeach()
    list(APPEND outputs ${folder}/${target}.h)
    string(REPLACE ";" "\n" listed "${files}")
    file(GENERATE OUTPUT ${folder}/input_file_list CONTENT "${listed}\n")
    add_custom_command(OUTPUT ${outputs}
        COMMAND juce::juceaide binarydata ${namespace} ${target}.h ${folder} ${folder}/input_file_list
        DEPENDS ${files} ${folder}/input_file_list juce::juceaide
        COMMENT "Embedding the resources of ${target}"
        VERBATIM)
    add_library(${target} STATIC ${outputs})
    target_include_directories(${target} INTERFACE ${folder})
    target_compile_features(${target} PRIVATE cxx_std_17)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
endfunction()

# harvelin_add_artwork(<target> NAMESPACE <C++ namespace>
#     [SOURCE_DIR <dir>]
#     [IMAGES <image>...]
#     [FONTS <file name>=<Debian package>:<installed font file>...]
#     [FILES <png>...]
#     [OUTPUT_FILES <var>])
#
# The product's embedded resources as the static library <target> (a juce_add_binary_data target
# with header <target>.h, in NAMESPACE). Each IMAGES entry is
#     <name>:<W>x<H>[:2x][:from=<drawing>][:KEY=value]...
# and renders <SOURCE_DIR>/<drawing>.svg (the drawing defaults to <name>; each KEY=value fills
# its "@KEY@" in, so values hold no ":" or ";") to the resource "<name>_png" of W x H pixels, and with 2x also "<name>2x_png" at
# twice the size. FILES adds ready PNGs (from harvelin_artwork_filmstrip). OUTPUT_FILES receives
# every image and font file, for an asset archive.
function(harvelin_add_artwork target)
    cmake_parse_arguments(ARG "" "NAMESPACE;SOURCE_DIR;OUTPUT_FILES" "IMAGES;FONTS;FILES" ${ARGN})
    if(NOT ARG_NAMESPACE)
        message(FATAL_ERROR "harvelin_add_artwork ${target}: NAMESPACE is required")
    endif()
    if(NOT ARG_SOURCE_DIR)
        set(ARG_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/artwork)
    endif()
    set(output_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_artwork)
    file(MAKE_DIRECTORY ${output_dir})
    set(files ${ARG_FILES})

    foreach(entry IN LISTS ARG_IMAGES)
        string(REPLACE ":" ";" fields "${entry}")
        list(POP_FRONT fields name size)
        _harvelin_artwork_size("${size}" width height)
        set(double_density FALSE)
        set(drawing ${name})
        set(template_values "")
        foreach(field IN LISTS fields)
            if(field STREQUAL "2x")
                set(double_density TRUE)
            elseif(field MATCHES "^from=(.+)$")
                set(drawing ${CMAKE_MATCH_1})
            elseif(field MATCHES "^[A-Z_]+=")
                list(APPEND template_values "${field}")
            else()
                message(FATAL_ERROR "Artwork ${target}: \"${field}\" in \"${entry}\" is not 2x, from= or KEY=value")
            endif()
        endforeach()
        _harvelin_artwork_source(svg ${ARG_SOURCE_DIR} ${output_dir} ${drawing} ${name} ${template_values})
        _harvelin_artwork_render(${svg} ${output_dir}/${name}.png ${width} ${height})
        list(APPEND files ${output_dir}/${name}.png)
        if(double_density)
            math(EXPR width2 "${width} * 2")
            math(EXPR height2 "${height} * 2")
            _harvelin_artwork_render(${svg} ${output_dir}/${name}2x.png ${width2} ${height2})
            list(APPEND files ${output_dir}/${name}2x.png)
        endif()
    endforeach()

    foreach(entry IN LISTS ARG_FONTS)
        if(NOT entry MATCHES "^([^=]+)=([^:]+):(.+)$")
            message(FATAL_ERROR "Artwork ${target}: font \"${entry}\" is not <file name>=<package>:<font file>")
        endif()
        set(font_name ${CMAKE_MATCH_1})
        set(font_package ${CMAKE_MATCH_2})
        set(font_file ${CMAKE_MATCH_3})
        if(NOT EXISTS ${font_file})
            message(FATAL_ERROR "Artwork ${target}: the font ${font_file} was not found: install the "
                                "Debian package ${font_package}")
        endif()
        configure_file(${font_file} ${output_dir}/fonts/${font_name} COPYONLY)
        list(APPEND files ${output_dir}/fonts/${font_name})
    endforeach()

    _harvelin_binary_data(${target} ${ARG_NAMESPACE} ${files})
    if(ARG_OUTPUT_FILES)
        set(${ARG_OUTPUT_FILES} ${files} PARENT_SCOPE)
    endif()
endfunction()
