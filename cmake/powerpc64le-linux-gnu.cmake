# Cross-building for little-endian 64-bit POWER Linux (Debian ppc64el) with Debian's
# g++-powerpc64le-linux-gnu (cmake/debian-cross.cmake has what the cross builds share).
# The programs run here under qemu-user (qemu-user-static).
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(CROSS_TRIPLE powerpc64le-linux-gnu)
set(CROSS_MULTIARCH powerpc64le-linux-gnu)
set(CROSS_EMULATOR qemu-ppc64le-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
