# Everything of ours except the application entry point, as one static library
# that the app, the tests and the benchmarks link. Each folder of src/ adds its
# sources simply by being there.

add_library(skarvel_warnings INTERFACE)
target_link_libraries(skarvel_warnings INTERFACE juce::juce_recommended_warning_flags)
target_compile_options(skarvel_warnings INTERFACE -Werror)

file(GLOB_RECURSE SKARVEL_CORE_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/src/*.h")
list(FILTER SKARVEL_CORE_SOURCES EXCLUDE REGEX "/src/app/(Main|DemoMain)\\.cpp$")

add_library(skarvel_core STATIC ${SKARVEL_CORE_SOURCES})
target_include_directories(skarvel_core PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/src")
target_link_libraries(skarvel_core
    PUBLIC skarvel_juce skarvel_assets
    PRIVATE skarvel_warnings)
target_compile_definitions(skarvel_core PUBLIC
    SKARVEL_APPLICATION_NAME="Skarvel"
    SKARVEL_APPLICATION_VERSION="${PROJECT_VERSION}")
