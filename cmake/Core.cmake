# Everything of ours except the application entry points, as two static libraries:
#   skarvel_model  what needs no window: the WSJT-X link and codec, the decoded-text parser, the radio
#                  functions, the spot sources (and the set in use that feeds the roster), the
#                  roster, the WSJT-X highlighting and card order, the logged contacts, the settings
#                  model, the ADIF document, the log. It links only the JUCE modules without a window
#                  (skarvel_juce_model), so it builds and is tested without any GUI module.
#   skarvel_gui    look and feel, widgets, cards, panels and dialogs, alerts, the settings editor and
#                  the application with its main component, on top of skarvel_model.
# Each folder of src/ adds its sources simply by being there; the GUI files are named below.

add_library(skarvel_warnings INTERFACE)
target_link_libraries(skarvel_warnings INTERFACE juce::juce_recommended_warning_flags)
target_compile_options(skarvel_warnings INTERFACE -Werror)

file(GLOB_RECURSE SKARVEL_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/src/*.h")
list(FILTER SKARVEL_SOURCES EXCLUDE REGEX "/src/app/(Main|DemoMain)\\.cpp$")

set(SKARVEL_GUI_SOURCE_REGEX
    "/src/(app|ui|alerts)/|/src/activators/(ActivatorCard|ActivatorCardStack|ActivatorDetail|RespotDialog)\\.|/src/settings/(.*PropertyComponent|SettingsPanel|SettingsWindow|SoundPreview)\\.|/src/logs/(LogSaveLocation|AdifExport)\\.")

set(SKARVEL_MODEL_SOURCES ${SKARVEL_SOURCES})
list(FILTER SKARVEL_MODEL_SOURCES EXCLUDE REGEX "${SKARVEL_GUI_SOURCE_REGEX}")
set(SKARVEL_GUI_SOURCES ${SKARVEL_SOURCES})
list(FILTER SKARVEL_GUI_SOURCES INCLUDE REGEX "${SKARVEL_GUI_SOURCE_REGEX}")

add_library(skarvel_model STATIC ${SKARVEL_MODEL_SOURCES})
target_include_directories(skarvel_model PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/src")
target_link_libraries(skarvel_model
    PUBLIC skarvel_juce_model
    PRIVATE skarvel_warnings)
target_compile_definitions(skarvel_model PUBLIC
    SKARVEL_APPLICATION_NAME="Skarvel"
    SKARVEL_APPLICATION_VERSION="${PROJECT_VERSION}")

add_library(skarvel_gui STATIC ${SKARVEL_GUI_SOURCES})
target_link_libraries(skarvel_gui
    PUBLIC skarvel_model skarvel_juce skarvel_assets
    PRIVATE skarvel_warnings)
