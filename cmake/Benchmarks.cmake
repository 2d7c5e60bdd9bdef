# Google Benchmark programs, one per file in bench/. `cmake --build <dir> --target bench`
# builds them all; scripts/bench builds an optimised tree and runs them.

find_package(benchmark REQUIRED)

file(GLOB SKARVEL_BENCH_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp")
list(FILTER SKARVEL_BENCH_SOURCES EXCLUDE REGEX "/bench/BenchMain\\.cpp$")

add_custom_target(bench)

foreach(source IN LISTS SKARVEL_BENCH_SOURCES)
    get_filename_component(name "${source}" NAME_WE)
    add_executable(${name} "${source}" "${CMAKE_CURRENT_SOURCE_DIR}/bench/BenchMain.cpp")
    target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/bench" "${CMAKE_CURRENT_SOURCE_DIR}/tests")
    target_link_libraries(${name} PRIVATE skarvel_gui skarvel_warnings benchmark::benchmark)
    target_compile_definitions(${name} PRIVATE
        SKARVEL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
    add_dependencies(bench ${name})
endforeach()
