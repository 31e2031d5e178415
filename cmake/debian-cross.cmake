# What the cross builds for Debian's other processors share (included by
# cmake/arm-linux-gnueabihf.cmake, i686-, s390x-, powerpc64le- and
# riscv64-linux-gnu.cmake, which set CROSS_TRIPLE, CROSS_MULTIARCH and
# CROSS_EMULATOR first).
#
# The compiler is Debian's g++-<triple>. The target's own libraries (the
# tests' libvterm and ncurses) are not installed on this machine: they are
# fetched into a folder of the build (tools/fetch-target-libraries, given
# as TARGET_LIBRARIES), and only that folder and the cross compiler's own
# root are searched, never the host's /usr. Every program is linked
# statically, so qemu-user starts it without the target's shared libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${CROSS_MULTIARCH})
set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_EMULATOR})

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARGET_LIBRARIES)
set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLE} ${TARGET_LIBRARIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
