# One GoogleTest program for every test; tests/ mirrors src/. Test data files
# live in tests/data; the captured WSJT-X datagrams in tests/data/fixtures are
# found through SKARVEL_FIXTURES_DIR. Tests save rendered images of the
# components they check into test-artifacts/ of the build folder.

if(CMAKE_CROSSCOMPILING)
    # No cross-built GoogleTest exists: build Debian's GoogleTest sources here (they define
    # GTest::gtest and GTest::gmock).
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

file(GLOB_RECURSE SKARVEL_TEST_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h")

add_executable(skarvel_tests ${SKARVEL_TEST_SOURCES})
target_include_directories(skarvel_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
target_link_libraries(skarvel_tests PRIVATE skarvel_gui skarvel_warnings GTest::gtest GTest::gmock)

target_compile_definitions(skarvel_tests PRIVATE
    SKARVEL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    SKARVEL_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data/fixtures"
    SKARVEL_TEST_ARTIFACTS_DIR="${CMAKE_BINARY_DIR}/test-artifacts"
    SKARVEL_APP_BINARY="$<TARGET_FILE:Skarvel>"
    SKARVEL_SIMULATOR="${CMAKE_CURRENT_SOURCE_DIR}/tools/skarvel_sim.py")
add_dependencies(skarvel_tests Skarvel)

# A cross-built test program runs under Wine through scripts/windows, not through ctest.
if(CMAKE_CROSSCOMPILING)
    return()
endif()

# Sanitizer builds run the same tests several times slower: the heaviest ones get more time there.
set(SKARVEL_TEST_TIMEOUT 120)
if(SKARVEL_SANITIZE)
    set(SKARVEL_TEST_TIMEOUT 480)
endif()

# A test fails when any assertion of ours fires while it runs, even though a Debug build only logs it
# and goes on: the message-thread checks at the entry points of message-thread code are checked here.
# Our files are named in UpperCamelCase, JUCE's start with "juce_".
gtest_discover_tests(skarvel_tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${SKARVEL_TEST_TIMEOUT}
               FAIL_REGULAR_EXPRESSION "JUCE Assertion failure in [A-Z]")

# The WSJT-X and spot-service simulator in tools/ has Python tests of its own.
find_program(SKARVEL_PYTHON3 python3)
if (SKARVEL_PYTHON3)
    add_test(NAME SkarvelSimulator.pythonTests
             COMMAND "${SKARVEL_PYTHON3}" -m unittest discover -s "${CMAKE_CURRENT_SOURCE_DIR}/tools/tests"
             WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/tools/tests")
    set_tests_properties(SkarvelSimulator.pythonTests PROPERTIES
        TIMEOUT 120
        ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
endif()
