# The JUCE modules, compiled exactly once into one static library that the app,
# the tests and the benchmarks all link. The module targets are linked PRIVATE
# (so their sources compile here and nowhere else); their include paths and
# definitions are re-exported to everything that links skarvel_juce.

add_library(skarvel_juce STATIC)

if(WIN32)
    include(WindowsLibraries)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(SKARVEL_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisfile vorbisenc ogg)
    target_link_libraries(skarvel_juce PUBLIC
        juce::pkgconfig_JUCE_CURL_LINUX_DEPS
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        PkgConfig::SKARVEL_CODECS)
    target_compile_definitions(skarvel_juce PUBLIC JUCE_USE_CURL=1)
endif()

target_link_libraries(skarvel_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_utils
    PUBLIC
        juce::juce_recommended_config_flags)

target_compile_definitions(skarvel_juce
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
        $<TARGET_PROPERTY:skarvel_juce,COMPILE_DEFINITIONS>)

target_include_directories(skarvel_juce
    SYSTEM INTERFACE
        $<TARGET_PROPERTY:skarvel_juce,INCLUDE_DIRECTORIES>)

skarvel_relax_sanitizers_for_framework(skarvel_juce)

set_target_properties(skarvel_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
