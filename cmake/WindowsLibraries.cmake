# The Windows build's third-party libraries: Debian's JUCE leaves out the image and codec
# sources it bundles, so libpng, libjpeg-turbo, libFLAC and libvorbis come cross-built from
# SKARVEL_WINDOWS_PREFIX (scripts/windows makes them) and zlib from the MinGW sysroot, all
# static. Included by JuceLibrary.cmake for skarvel_juce_model.

set(SKARVEL_WINDOWS_LIBRARIES png16 jpeg FLAC vorbisenc vorbisfile vorbis ogg z)
set(SKARVEL_WINDOWS_LIBRARY_FILES)

foreach(name IN LISTS SKARVEL_WINDOWS_LIBRARIES)
    find_library(SKARVEL_WINDOWS_LIB_${name} NAMES lib${name}.a REQUIRED)
    list(APPEND SKARVEL_WINDOWS_LIBRARY_FILES "${SKARVEL_WINDOWS_LIB_${name}}")
endforeach()

find_path(SKARVEL_WINDOWS_INCLUDE_DIR NAMES jpegint.h REQUIRED)

target_include_directories(skarvel_juce_model SYSTEM PRIVATE "${SKARVEL_WINDOWS_INCLUDE_DIR}")
target_link_libraries(skarvel_juce_model PUBLIC ${SKARVEL_WINDOWS_LIBRARY_FILES})

target_compile_definitions(skarvel_juce_model PUBLIC
    # WinINet does HTTP and HTTPS on Windows.
    JUCE_USE_CURL=0
    # JUCE 7's DirectWrite code does not build with MinGW; GDI renders the text.
    JUCE_USE_DIRECTWRITE=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    # libFLAC is linked statically.
    FLAC__NO_DLL)
