# Two GoogleTest programs; tests/ mirrors src/. A test file belongs where the source it tests belongs:
# tests/<folder>/<Name>Tests.cpp tests src/<folder>/<Name>.cpp, so it goes to skarvel_gui_tests when that
# path matches SKARVEL_GUI_SOURCE_REGEX (cmake/Core.cmake), otherwise to skarvel_model_tests, which links
# only skarvel_model. Helpers follow the same rule by their own path; the few that need a GUI module
# although their folder's sources do not are named in SKARVEL_GUI_TEST_SUPPORT_REGEX. The sources of
# tests/support are compiled into both programs. Test data files live in tests/data; the captured WSJT-X
# datagrams in tests/data/fixtures are found through SKARVEL_FIXTURES_DIR. Tests save rendered images of
# the components they check into test-artifacts/ of the build folder.

if(CMAKE_CROSSCOMPILING)
    # No cross-built GoogleTest exists: build Debian's GoogleTest sources here (they define
    # GTest::gtest and GTest::gmock).
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

set(SKARVEL_GUI_TEST_SUPPORT_REGEX
    "^/tests/support/(Snapshot|GuiTestHelpers)\\.|^/tests/activators/CardTestSupport\\.|^/tests/settings/SettingsPanelTestSupport\\.")

file(GLOB_RECURSE SKARVEL_TEST_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h")

set(SKARVEL_SHARED_TEST_SOURCES)
set(SKARVEL_MODEL_TEST_SOURCES)
set(SKARVEL_GUI_TEST_SOURCES)

foreach(file IN LISTS SKARVEL_TEST_SOURCES)
    file(RELATIVE_PATH path "${CMAKE_CURRENT_SOURCE_DIR}/tests" "${file}")
    string(REGEX REPLACE "Tests\\.cpp$" ".cpp" tested "/src/${path}")

    if(tested MATCHES "${SKARVEL_GUI_SOURCE_REGEX}" OR "/tests/${path}" MATCHES "${SKARVEL_GUI_TEST_SUPPORT_REGEX}")
        list(APPEND SKARVEL_GUI_TEST_SOURCES "${file}")
    elseif(path MATCHES "^support/")
        list(APPEND SKARVEL_SHARED_TEST_SOURCES "${file}")
    else()
        list(APPEND SKARVEL_MODEL_TEST_SOURCES "${file}")
    endif()
endforeach()

add_executable(skarvel_model_tests ${SKARVEL_MODEL_TEST_SOURCES} ${SKARVEL_SHARED_TEST_SOURCES})
target_link_libraries(skarvel_model_tests PRIVATE skarvel_model)

add_executable(skarvel_gui_tests ${SKARVEL_GUI_TEST_SOURCES} ${SKARVEL_SHARED_TEST_SOURCES})
target_link_libraries(skarvel_gui_tests PRIVATE skarvel_gui)
target_compile_definitions(skarvel_gui_tests PRIVATE
    SKARVEL_TESTS_OPEN_WINDOWS=1
    SKARVEL_APP_BINARY="$<TARGET_FILE:Skarvel>")
add_dependencies(skarvel_gui_tests Skarvel)

foreach(program IN ITEMS skarvel_model_tests skarvel_gui_tests)
    target_include_directories(${program} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
    target_link_libraries(${program} PRIVATE skarvel_warnings GTest::gtest GTest::gmock)
    target_compile_definitions(${program} PRIVATE
        SKARVEL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
        SKARVEL_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data/fixtures"
        SKARVEL_TEST_ARTIFACTS_DIR="${CMAKE_BINARY_DIR}/test-artifacts"
        SKARVEL_SIMULATOR="${CMAKE_CURRENT_SOURCE_DIR}/tools/skarvel_sim.py")
endforeach()

# Cross-built test programs run under Wine through scripts/windows, not through ctest.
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
foreach(program IN ITEMS skarvel_model_tests skarvel_gui_tests)
    gtest_discover_tests(${program}
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${SKARVEL_TEST_TIMEOUT}
                   FAIL_REGULAR_EXPRESSION "JUCE Assertion failure in [A-Z]")
endforeach()

# Neither the model library nor its test program holds code of a window or audio-device module
# (cmake/CheckNoGuiCode.cmake lists their symbols; the GUI test program shows the search finds them).
add_test(NAME SkarvelModel.holdsNoGuiCode
         COMMAND "${CMAKE_COMMAND}"
                 -DNM=${CMAKE_NM}
                 "-DMODEL_FILES=$<TARGET_FILE:skarvel_model>;$<TARGET_FILE:skarvel_model_tests>"
                 -DGUI_FILE=$<TARGET_FILE:skarvel_gui_tests>
                 -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckNoGuiCode.cmake")
set_tests_properties(SkarvelModel.holdsNoGuiCode PROPERTIES TIMEOUT ${SKARVEL_TEST_TIMEOUT})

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
