# SKARVEL_SANITIZE=address builds everything with AddressSanitizer and UBSan,
# SKARVEL_SANITIZE=thread with ThreadSanitizer. Applied globally so that the
# JUCE library and our code agree on the instrumentation.
set(SKARVEL_SANITIZE "" CACHE STRING "Sanitizer build: empty, address or thread")

if(SKARVEL_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(SKARVEL_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT SKARVEL_SANITIZE STREQUAL "")
    message(FATAL_ERROR "SKARVEL_SANITIZE must be empty, address or thread")
endif()

# Applied to the JUCE library only: its FLAC reader shifts negative samples left, which is well
# defined in practice (and in C++20) but would stop every sanitizer run that decodes a FLAC file.
function(skarvel_relax_sanitizers_for_framework target)
    if(SKARVEL_SANITIZE STREQUAL "address")
        target_compile_options(${target} PRIVATE -fno-sanitize=shift-base)
    endif()
endfunction()
