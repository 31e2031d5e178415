# Cross-building for 32-bit ARM Linux with hardware floating point (Raspberry Pi OS, Debian armhf) with Debian's
# g++-arm-linux-gnueabihf (cmake/debian-cross.cmake has what the cross builds share).
# The programs run here under qemu-user (qemu-user-static).
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CROSS_TRIPLE arm-linux-gnueabihf)
set(CROSS_MULTIARCH arm-linux-gnueabihf)
set(CROSS_EMULATOR qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
# GCC notes wherever a parameter is passed as it has been since GCC 7.1;
# every object here is built by one compiler, so the note tells nothing.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
