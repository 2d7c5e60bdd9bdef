# Proves that the model library and its test program hold no GUI code: run by ctest as
#   cmake -DNM=<nm> -DMODEL_FILES=<a;b> -DGUI_FILE=<c> -P CheckNoGuiCode.cmake
# It lists the symbols of each file, defined or only referenced, and fails on any member of a class
# from the window and audio-device modules (juce_gui_basics, juce_gui_extra, juce_audio_devices,
# juce_audio_processors, juce_audio_utils). The same search in GUI_FILE must find some, or the search
# itself would prove nothing (a stripped file, another symbol format).

set(gui_symbol_pattern
    "juce::(Component|ComponentPeer|Desktop|LookAndFeel|TopLevelWindow|FileChooser|WebBrowserComponent|AudioDeviceManager|AudioIODevice|AudioProcessor|AudioProcessorPlayer|AudioThumbnail)::")

function(count_gui_symbols file result_count result_examples)
    execute_process(COMMAND "${NM}" -C "${file}"
                    COMMAND grep -E "${gui_symbol_pattern}"
                    OUTPUT_VARIABLE found
                    ERROR_VARIABLE errors
                    RESULTS_VARIABLE results)
    list(GET results 0 nm_result)

    if(NOT nm_result EQUAL 0)
        message(FATAL_ERROR "${NM} could not read ${file}: ${errors}")
    endif()

    string(REGEX REPLACE "\n$" "" found "${found}")
    string(REPLACE ";" "," found "${found}")
    string(REPLACE "\n" ";" found "${found}")
    list(LENGTH found count)
    list(SUBLIST found 0 5 examples)
    list(JOIN examples "\n  " examples)
    set(${result_count} ${count} PARENT_SCOPE)
    set(${result_examples} "${examples}" PARENT_SCOPE)
endfunction()

count_gui_symbols("${GUI_FILE}" gui_count gui_examples)
message(STATUS "${GUI_FILE}: ${gui_count} GUI symbols")

if(gui_count EQUAL 0)
    message(FATAL_ERROR "no GUI symbol found in ${GUI_FILE}: the search cannot see them")
endif()

set(failures 0)

foreach(file IN LISTS MODEL_FILES)
    count_gui_symbols("${file}" count examples)
    message(STATUS "${file}: ${count} GUI symbols")

    if(NOT count EQUAL 0)
        message(SEND_ERROR "${file} holds GUI code (${count} symbols), for example:\n  ${examples}")
    endif()
endforeach()
