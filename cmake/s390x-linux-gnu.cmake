# Cross-building for IBM Z Linux (Debian s390x, big-endian) with Debian's
# g++-s390x-linux-gnu (cmake/debian-cross.cmake has what the cross builds share).
# The programs run here under qemu-user (qemu-user-static).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CROSS_TRIPLE s390x-linux-gnu)
set(CROSS_MULTIARCH s390x-linux-gnu)
set(CROSS_EMULATOR qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
