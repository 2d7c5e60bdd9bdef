# The JUCE modules, each compiled exactly once, into two static libraries:
#   skarvel_juce_model  the modules without a window (core, events, data structures, graphics,
#                       audio basics and formats), which the model library links alone;
#   skarvel_juce        the window and audio-device modules on top of it, for the GUI library.
# The module targets of the model part are linked PRIVATE (so their sources compile here and
# nowhere else); the GUI part takes only its own modules' sources, definitions and system
# libraries, so that nothing of the model part is compiled twice. Include paths and definitions
# are re-exported to everything that links them.

set(SKARVEL_JUCE_MODEL_MODULES juce_core juce_events juce_data_structures juce_graphics
                               juce_audio_basics juce_audio_formats)
set(SKARVEL_JUCE_GUI_MODULES juce_gui_basics juce_gui_extra juce_audio_devices
                             juce_audio_processors juce_audio_utils)

add_library(skarvel_juce_model STATIC)

if(WIN32)
    include(WindowsLibraries)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(SKARVEL_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisfile vorbisenc ogg)
    target_link_libraries(skarvel_juce_model PUBLIC
        juce::pkgconfig_JUCE_CURL_LINUX_DEPS
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        PkgConfig::SKARVEL_CODECS)
    target_compile_definitions(skarvel_juce_model PUBLIC JUCE_USE_CURL=1)
endif()

list(TRANSFORM SKARVEL_JUCE_MODEL_MODULES PREPEND "juce::" OUTPUT_VARIABLE SKARVEL_JUCE_MODEL_TARGETS)
target_link_libraries(skarvel_juce_model
    PRIVATE ${SKARVEL_JUCE_MODEL_TARGETS}
    PUBLIC juce::juce_recommended_config_flags)

target_compile_definitions(skarvel_juce_model
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_USE_MP3AUDIOFORMAT=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_USE_FLAC=1
        JUCE_USE_OGGVORBIS=1
        # Debian strips JUCE's bundled codecs: use the system's libFLAC and libvorbis.
        JUCE_INCLUDE_FLAC_CODE=0
        JUCE_INCLUDE_OGGVORBIS_CODE=0
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    INTERFACE
        $<TARGET_PROPERTY:skarvel_juce_model,COMPILE_DEFINITIONS>)

target_include_directories(skarvel_juce_model
    SYSTEM INTERFACE
        $<TARGET_PROPERTY:skarvel_juce_model,INCLUDE_DIRECTORIES>)

#===============================================================================
add_library(skarvel_juce STATIC)
target_link_libraries(skarvel_juce PUBLIC skarvel_juce_model)

# The module's own properties, read as set (a $<TARGET_PROPERTY> of them would also bring in those of
# every module it depends on).
foreach(module IN LISTS SKARVEL_JUCE_GUI_MODULES)
    foreach(property IN ITEMS INTERFACE_SOURCES INTERFACE_COMPILE_DEFINITIONS INTERFACE_INCLUDE_DIRECTORIES)
        get_target_property(values ${module} ${property})

        if(NOT values)
            continue()
        endif()

        if(property STREQUAL "INTERFACE_SOURCES")
            target_sources(skarvel_juce PRIVATE ${values})
        elseif(property STREQUAL "INTERFACE_COMPILE_DEFINITIONS")
            target_compile_definitions(skarvel_juce PUBLIC ${values})
        else()
            target_include_directories(skarvel_juce SYSTEM PUBLIC ${values})
        endif()
    endforeach()

    # The system libraries the module asks for; the JUCE modules it needs are linked above.
    if(TARGET juce::pkgconfig_${module}_LINUX_DEPS)
        target_link_libraries(skarvel_juce PUBLIC juce::pkgconfig_${module}_LINUX_DEPS)
    endif()
endforeach()

# On Windows the modules name their system libraries in their headers ("mingwLibs"); JUCE links them
# through the module targets, which this library does not link: name them here.
if(WIN32)
    target_link_libraries(skarvel_juce PUBLIC dxgi winmm)
endif()

foreach(target IN ITEMS skarvel_juce_model skarvel_juce)
    skarvel_relax_sanitizers_for_framework(${target})
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        VISIBILITY_INLINES_HIDDEN ON
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endforeach()
