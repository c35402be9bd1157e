# A product's identity and everything built from it.
#
# harvelin_add_product() is the one place where a product's identity is written: name, plug-in
# code, version, formats and categories, AAX identifiers and preset file settings. From that one
# call come the product's plug-in targets and plug-in entry, the identity header its C++ reads,
# the factory presets and asset archive where the product has them, the install rules, and in
# test builds the host conformance suite on every plug-in it builds. The list of products is
# HARVELIN_PRODUCTS in the root CMakeLists.txt; each product's call is in builds/<product>.

# The maker of every product: the company name hosts show, the manufacturer code that is part of
# every plug-in's ids, and the maker's folder below the data location.
set(HARVELIN_MAKER "Harvelin")
set(HARVELIN_MAKER_CODE "Harv")
# The maker's web site; each product's page is <site>/<product> (lower case), the page its
# editor's web button opens and the web address hosts show for the plug-in. The e-mail address
# hosts show is the maker's support address at the site's domain.
set(HARVELIN_MAKER_WEB_SITE "https://www.harvelin.audio" CACHE STRING "The maker's web site")
string(REGEX REPLACE "^[a-z]+://(www\\.)?([^/]+).*$" "\\2" _harvelin_maker_domain "${HARVELIN_MAKER_WEB_SITE}")
set(HARVELIN_MAKER_EMAIL "support@${_harvelin_maker_domain}")

# The AAX plug-in categories in the order of their bits (AAX_ePlugInCategory_EQ is bit 0).
set(HARVELIN_AAX_CATEGORIES EQ Dynamics PitchShift Reverb Delay Modulation Harmonic NoiseReduction Dither
    SoundField HWGenerators SWGenerators WrappedPlugin Effect)

set(HARVELIN_PRODUCT_TEMPLATES ${CMAKE_CURRENT_LIST_DIR}/product)

# harvelin_add_product(NAME <Name> CODE <plug-in code> VERSION <major.minor.patch>
#     FORMATS VST3 [VST] VST3_CATEGORIES <category>... [VST2_CATEGORY <kPlugCateg...>]
#     [BUNDLE_ID <id>] [VST3_REPLACES_VST2]
#     [AAX] [AAX_PLUGIN_IDS [MONO <id>] [STEREO <id>] [AUDIOSUITE <id>]] [AAX_CATEGORY <category>]
#     [PRESET_EXTENSION <extension>] [FACTORY_PRESETS] [ASSET_ARCHIVE <entry name> <file>...]
#     [BYPASS_ALL_PASS] [UNRESTORED_PARAMETERS <name>...] [ARDOUR_SMOKE_TEST])
#
# The product library is the target <name> (lower case, from plugins/<name>); its processor is
# <name>::<Name>AudioProcessor, declared in <Name>AudioProcessor.h. The call makes:
# - <Name>Plugin and its format targets (<Name>Plugin_VST3, <Name>Plugin_VST), the maker's
#   company name and manufacturer code, with a generated plug-in entry that creates the processor;
# - <Name>Identity.h, linked into the product library: namespace <name>::identity with the name,
#   maker, codes, version, bundle id, the VST2 unique id where the VST2 plug-in is built, the AAX
#   identifiers where the product has AAX ones (AAX, or AAX_PLUGIN_IDS: the id of each main bus
#   layout and of AudioSuite, a layout without one taking the framework's id), the data folder
#   name and app group, and the preset file extension where the product has preset files;
# - FACTORY_PRESETS: the tool <name>_factory_presets, which calls <name>::writeFactoryPresets
#   (declared in <Name>FactoryPresets.h), and the factory preset files written by it at build
#   time and installed into the product's data folder (see HarvelinFactoryPresets.cmake);
# - ASSET_ARCHIVE: the product's asset archive of those entries (harvelin_add_asset_archive);
# - the install rules: VST3 bundles and VST2 plug-ins to the user's plug-in folders, stripped
#   (see HarvelinInstall.cmake);
# - in test builds, the host conformance entries <Name>Plugin.<VST3|VST2>.<suite>.<case>
#   (BYPASS_ALL_PASS, UNRESTORED_PARAMETERS: see harvelin_add_host_conformance) and, with
#   ARDOUR_SMOKE_TEST, the smoke test in Ardour.
# VST3_REPLACES_VST2: the VST3 plug-in stands in for the VST2 one in a host's projects and carries
# its state in the VST2-compatible chunk (JUCE_VST3_CAN_REPLACE_VST2=1).
function(harvelin_add_product)
    cmake_parse_arguments(PARSE_ARGV 0 ARG
        "VST3_REPLACES_VST2;AAX;FACTORY_PRESETS;BYPASS_ALL_PASS;ARDOUR_SMOKE_TEST"
        "NAME;CODE;VERSION;VST2_CATEGORY;BUNDLE_ID;AAX_CATEGORY;PRESET_EXTENSION"
        "FORMATS;VST3_CATEGORIES;AAX_PLUGIN_IDS;ASSET_ARCHIVE;UNRESTORED_PARAMETERS")
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "harvelin_add_product: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    foreach(required NAME CODE VERSION FORMATS VST3_CATEGORIES)
        if(NOT ARG_${required})
            message(FATAL_ERROR "harvelin_add_product: ${required} is missing")
        endif()
    endforeach()

    set(name ${ARG_NAME})
    string(TOLOWER "${name}" product)
    set(plugin ${name}Plugin)
    # The product's page: its editor's web button opens it, hosts show it.
    set(web_page "${HARVELIN_MAKER_WEB_SITE}/${product}")
    if(NOT TARGET ${product})
        message(FATAL_ERROR "harvelin_add_product(${name}): no product library '${product}' (plugins/${product})")
    endif()

    # The plug-in targets.
    set(juce_options "")
    if(ARG_BUNDLE_ID)
        list(APPEND juce_options BUNDLE_ID "${ARG_BUNDLE_ID}")
    endif()
    if(ARG_VST2_CATEGORY)
        list(APPEND juce_options VST2_CATEGORY ${ARG_VST2_CATEGORY})
    endif()
    juce_add_plugin(${plugin}
        VERSION ${ARG_VERSION}
        PRODUCT_NAME "${name}"
        COMPANY_NAME "${HARVELIN_MAKER}"
        COMPANY_WEBSITE "${web_page}"
        COMPANY_EMAIL "${HARVELIN_MAKER_EMAIL}"
        PLUGIN_MANUFACTURER_CODE ${HARVELIN_MAKER_CODE}
        PLUGIN_CODE ${ARG_CODE}
        FORMATS ${ARG_FORMATS}
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS FALSE
        VST3_CATEGORIES ${ARG_VST3_CATEGORIES}
        ${juce_options}
        COPY_PLUGIN_AFTER_BUILD FALSE)

    if(ARG_VST3_REPLACES_VST2)
        target_compile_definitions(${plugin} PUBLIC JUCE_VST3_CAN_REPLACE_VST2=1)
        # The framework's VST3 client then needs the VST2-compatible chunk's declaration.
        target_include_directories(${plugin} PRIVATE ${PROJECT_SOURCE_DIR}/builds/vst2-compat)
    else()
        target_compile_definitions(${plugin} PUBLIC JUCE_VST3_CAN_REPLACE_VST2=0)
    endif()

    # The identity header, which the product library and everything linking it include.
    get_target_property(bundle_id ${plugin} JUCE_BUNDLE_ID)
    _harvelin_product_identity(${name} ${bundle_id} identity_dir)
    target_include_directories(${product} PUBLIC ${identity_dir})
    target_link_libraries(${product} PUBLIC harvelin_plugin_support)

    # The plug-in entry and, below, the factory preset tool: the product's two generated sources.
    set(PRODUCT_NAME "${name}")
    set(PRODUCT_NAMESPACE ${product})
    configure_file(${HARVELIN_PRODUCT_TEMPLATES}/PluginEntry.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/${name}PluginEntry.cpp @ONLY)
    target_sources(${plugin} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}PluginEntry.cpp)
    target_link_libraries(${plugin} PRIVATE ${product})

    # The framework's plug-in clients keep a thread-local flag that every process call touches. In
    # a plug-in loaded with dlopen, a thread-local of the default model is allocated (malloc) at its
    # first use on each new audio thread; the initial-exec model places it in the static TLS block
    # reserved at load time (one byte per plug-in), so an audio thread never allocates for it.
    # The format targets compile only the framework's plug-in clients, which are not ours: without
    # warnings (see HarvelinFlags.cmake).
    target_compile_options(${plugin} PRIVATE -ftls-model=initial-exec)
    foreach(kind VST3 VST)
        if(TARGET ${plugin}_${kind})
            target_compile_options(${plugin}_${kind} PRIVATE -ftls-model=initial-exec -w)
        endif()
    endforeach()

    # Data installed into the product's data folder, written with the plug-in.
    if(ARG_FACTORY_PRESETS)
        configure_file(${HARVELIN_PRODUCT_TEMPLATES}/FactoryPresetWriter.cpp.in
            ${CMAKE_CURRENT_BINARY_DIR}/${name}FactoryPresetWriter.cpp @ONLY)
        add_executable(${product}_factory_presets ${CMAKE_CURRENT_BINARY_DIR}/${name}FactoryPresetWriter.cpp)
        target_link_libraries(${product}_factory_presets PRIVATE ${product})
        harvelin_project_target(${product}_factory_presets)
        harvelin_add_factory_presets(${name} ${product}_factory_presets)
        add_dependencies(${plugin} ${product}_factory_preset_files)
    endif()
    if(ARG_ASSET_ARCHIVE)
        harvelin_add_asset_archive(${name} ENTRIES ${ARG_ASSET_ARCHIVE})
        add_dependencies(${plugin} ${product}_asset_archive)
    endif()

    harvelin_install_plugin(${plugin})

    if(HARVELIN_TESTS)
        set(conformance_options MAKER "${HARVELIN_MAKER}" VERSION ${ARG_VERSION}
            WEB_PAGE "${web_page}" EMAIL "${HARVELIN_MAKER_EMAIL}")
        if(ARG_BYPASS_ALL_PASS)
            list(APPEND conformance_options BYPASS_ALL_PASS)
        endif()
        if(DEFINED ARG_UNRESTORED_PARAMETERS)
            list(APPEND conformance_options UNRESTORED_PARAMETERS ${ARG_UNRESTORED_PARAMETERS})
        endif()
        harvelin_add_host_conformance(${plugin} ${conformance_options})
        if(ARG_ARDOUR_SMOKE_TEST)
            harvelin_add_ardour_smoke_test(${plugin} ${name})
        endif()
    endif()
endfunction()

# A four-character code argument, checked; <var> becomes the C++ expression of its value.
function(_harvelin_four_char_code var what code)
    string(LENGTH "${code}" length)
    if(NOT length EQUAL 4 OR NOT code MATCHES "^[ -~]+$" OR code MATCHES "[\"\\\\]")
        message(FATAL_ERROR "harvelin_add_product(${ARG_NAME}): ${what} '${code}' is not four printable characters")
    endif()
    set(${var} "harvelin::plugin::fourCharCode (\"${code}\")" PARENT_SCOPE)
endfunction()

# Writes <binary dir>/identity/<Name>Identity.h from the arguments of harvelin_add_product (read
# from the caller's ARG_ variables, and its web_page); <dir var> becomes its folder.
function(_harvelin_product_identity name bundle_id dir_var)
    string(TOLOWER "${name}" product)
    string(TOLOWER "${HARVELIN_MAKER}" maker_lower)

    if(NOT ARG_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
        message(FATAL_ERROR "harvelin_add_product(${name}): VERSION '${ARG_VERSION}' is not major.minor.patch")
    endif()
    # The framework's version code: major, minor and patch in the bytes 2, 1 and 0.
    math(EXPR version_code "(${CMAKE_MATCH_1} << 16) + (${CMAKE_MATCH_2} << 8) + ${CMAKE_MATCH_3}"
        OUTPUT_FORMAT HEXADECIMAL)

    _harvelin_four_char_code(MAKER_CODE_EXPRESSION "the maker code" "${HARVELIN_MAKER_CODE}")
    _harvelin_four_char_code(PLUGIN_CODE_EXPRESSION "CODE" "${ARG_CODE}")

    set(PRODUCT_NAME "${name}")
    set(PRODUCT_NAMESPACE ${product})
    set(MAKER "${HARVELIN_MAKER}")
    set(VERSION "${ARG_VERSION}")
    set(VERSION_CODE ${version_code})
    set(BUNDLE_ID "${bundle_id}")
    set(APP_GROUP_ID "group.${maker_lower}.${product}")
    set(WEB_PAGE "${web_page}") # from harvelin_add_product

    set(FORMAT_IDENTITY "")
    if(VST IN_LIST ARG_FORMATS)
        string(APPEND FORMAT_IDENTITY "
/** The VST2 plug-in's unique id, which hosts store in their projects: the plug-in code. */
inline constexpr juce::uint32 vst2UniqueId = pluginCode;
")
    endif()

    if(ARG_AAX OR DEFINED ARG_AAX_PLUGIN_IDS OR ARG_AAX_CATEGORY)
        cmake_parse_arguments(IDS "" "MONO;STEREO;AUDIOSUITE" "" ${ARG_AAX_PLUGIN_IDS})
        if(IDS_UNPARSED_ARGUMENTS)
            message(FATAL_ERROR "harvelin_add_product(${name}): AAX_PLUGIN_IDS takes MONO, STEREO and AUDIOSUITE ids")
        endif()
        set(ids "")
        foreach(layout MONO STEREO AUDIOSUITE)
            if(IDS_${layout})
                _harvelin_four_char_code(id "the ${layout} AAX plug-in id" "${IDS_${layout}}")
            else()
                set(id 0)
            endif()
            string(TOLOWER "${layout}" layout_name)
            string(APPEND ids "\n    ${id}, // ${layout_name}")
        endforeach()
        string(APPEND FORMAT_IDENTITY "
// AAX. The AAX client cannot be built on Linux; an AAX build of the product takes these. Its
// manufacturer and product codes are the maker and plug-in codes, its effect identifier the
// bundle id, its manufacturer, package name and version those above.
inline constexpr juce::uint32 aaxManufacturerCode = makerCode;
inline constexpr juce::uint32 aaxProductCode = pluginCode;
inline constexpr const char* aaxEffectIdentifier = bundleId;
")
        if(ARG_AAX_CATEGORY)
            list(FIND HARVELIN_AAX_CATEGORIES "${ARG_AAX_CATEGORY}" category_bit)
            if(category_bit LESS 0)
                message(FATAL_ERROR "harvelin_add_product(${name}): AAX_CATEGORY must be one of ${HARVELIN_AAX_CATEGORIES}")
            endif()
            math(EXPR category_value "1 << ${category_bit}")
            string(APPEND FORMAT_IDENTITY "inline constexpr int aaxCategory = ${category_value}; // AAX_ePlugInCategory_${ARG_AAX_CATEGORY}
")
        endif()
        string(APPEND FORMAT_IDENTITY "/** The AAX plug-in id of each main bus layout and of AudioSuite (0: the framework's id of the
    layout), which the processor answers through harvelin::plugin::aaxPluginIdOfLayout. */
inline constexpr harvelin::plugin::AaxPluginIds aaxPluginIds {${ids}
};
")
    endif()

    set(PRESET_IDENTITY "")
    if(ARG_PRESET_EXTENSION)
        if(NOT ARG_PRESET_EXTENSION MATCHES "^[a-z0-9]+$")
            message(FATAL_ERROR "harvelin_add_product(${name}): PRESET_EXTENSION '${ARG_PRESET_EXTENSION}' is not lower-case letters and digits")
        endif()
        string(APPEND PRESET_IDENTITY "
/** The preset files' extension (without the dot) and the file chooser's pattern for them. */
inline constexpr const char* presetExtension = \"${ARG_PRESET_EXTENSION}\";
inline constexpr const char* presetFilePattern = \"*.${ARG_PRESET_EXTENSION}\";
")
    endif()

    set(dir ${CMAKE_CURRENT_BINARY_DIR}/identity)
    configure_file(${HARVELIN_PRODUCT_TEMPLATES}/ProductIdentity.h.in ${dir}/${name}Identity.h @ONLY)
    set(${dir_var} ${dir} PARENT_SCOPE)
endfunction()

# harvelin_add_asset_archive_editor_cases(<Name>)
# For a product that reads its artwork from its asset archive: the host suite's editor cases on
# its VST3 bundle while audio runs, once with the archive installed into a data folder of the
# test's own (XDG_DATA_HOME) and once with an empty one, where the editor opens without its
# artwork. Call from builds/<product> after harvelin_add_product with ASSET_ARCHIVE.
function(harvelin_add_asset_archive_editor_cases name)
    if(NOT HARVELIN_TESTS OR NOT TARGET host_conformance)
        return()
    endif()
    string(TOLOWER "${name}" product)
    set(archive ${CMAKE_CURRENT_BINARY_DIR}/data/appdata/Assets.hva)
    set(test_data ${CMAKE_CURRENT_BINARY_DIR}/test-data)
    set(test_archive ${test_data}/with-assets/${HARVELIN_MAKER}/${name}/appdata/Assets.hva)
    add_custom_command(OUTPUT ${test_archive}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${test_data}/without-assets
        COMMAND ${CMAKE_COMMAND} -E copy ${archive} ${test_archive}
        DEPENDS ${archive}
        COMMENT "Installing ${name}'s asset archive into the test data folder"
        VERBATIM)
    add_custom_target(${product}_test_data ALL DEPENDS ${test_archive})
    add_dependencies(${product}_test_data ${product}_asset_archive)
    add_dependencies(host_conformance ${product}_test_data)
    foreach(variant with-assets without-assets)
        set(test_name ${name}Plugin.VST3.HostConformanceEditor.${variant})
        add_test(NAME ${test_name}
            COMMAND host_conformance "--plugin=$<TARGET_GENEX_EVAL:${name}Plugin_VST3,$<TARGET_PROPERTY:${name}Plugin_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
                    --format=VST3 "--gtest_filter=HostConformanceEditor.*")
        # The same limit as every other host case (tests/host/DiscoverHostTests.cmake).
        set_tests_properties(${test_name} PROPERTIES
            ENVIRONMENT "XDG_DATA_HOME=${test_data}/${variant}"
            LABELS host
            TIMEOUT 1500
            SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    endforeach()
endfunction()
