# Cross build for 64-bit Windows with Debian's MinGW-w64 (package g++-mingw-w64-x86-64-posix).
# The posix flavour gives std::thread and std::mutex through winpthreads. Everything the compiler
# brings (libgcc, libstdc++, winpthreads) is linked statically, so the programs need no DLL beyond
# the ones every Windows has.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LIFTDESK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LIFTDESK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LIFTDESK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LIFTDESK_MINGW_TRIPLE}-windres)

# Libraries and packages come from the MinGW sysroot and from the prefixes given in
# CMAKE_PREFIX_PATH (the cross-built GoogleTest); programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${LIFTDESK_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Qt's DLLs, cross-built with this file by scripts/build-qt-mingw.sh, import the compiler's runtime
# DLLs instead (-DLIFTDESK_MINGW_SHARED_RUNTIME=ON), which the Windows package ships beside them.
if(NOT LIFTDESK_MINGW_SHARED_RUNTIME)
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
endif()
