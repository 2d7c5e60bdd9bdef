# Cross-build for 64-bit Windows with Debian's MinGW-w64 (posix threads). Libraries and headers
# come from the MinGW sysroot and from SKARVEL_WINDOWS_PREFIX, where scripts/windows installs the
# image and audio codec libraries it cross-builds. The executables link the C and C++ runtimes
# statically, so they need only Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# binutils' ar takes minutes over each JUCE archive; LLVM's takes seconds.
find_program(SKARVEL_LLVM_AR NAMES llvm-ar llvm-ar-14 REQUIRED)
find_program(SKARVEL_LLVM_RANLIB NAMES llvm-ranlib llvm-ranlib-14 REQUIRED)
set(CMAKE_AR "${SKARVEL_LLVM_AR}" CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB "${SKARVEL_LLVM_RANLIB}" CACHE FILEPATH "Ranlib")

set(SKARVEL_WINDOWS_PREFIX "" CACHE PATH "Where the cross-built third-party libraries are installed")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${SKARVEL_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
