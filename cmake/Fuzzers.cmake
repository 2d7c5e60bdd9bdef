# libFuzzer targets, one per file in tools/fuzz/. Configure with clang and
# -DSKARVEL_BUILD_FUZZERS=ON (scripts/fuzz does this).

file(GLOB SKARVEL_FUZZ_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tools/fuzz/*.cpp")

foreach(source IN LISTS SKARVEL_FUZZ_SOURCES)
    get_filename_component(name "${source}" NAME_WE)
    add_executable(${name} "${source}")
    target_link_libraries(${name} PRIVATE skarvel_model)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endforeach()
