# Embedded assets. The asset files are configure dependencies so that editing
# one regenerates the binary data on the next build.

set(SKARVEL_ASSETS
    resources/fonts/RobotoCondensed-Bold.ttf
    resources/fonts/Roboto-Medium.ttf
    resources/fonts/fa-solid-900.ttf
    resources/sounds/sonar_ping.mp3
    resources/sounds/phone_ring.mp3
    resources/sounds/warning_beep.mp3
    resources/sounds/piano_out_of_tune.mp3
    resources/sounds/uh_oh.mp3
    resources/sounds/dog_bark.mp3
    resources/icon/skarvel_icon.png)

list(TRANSFORM SKARVEL_ASSETS PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SKARVEL_ASSETS})

juce_add_binary_data(skarvel_assets
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${SKARVEL_ASSETS})

set_target_properties(skarvel_assets PROPERTIES POSITION_INDEPENDENT_CODE ON)
