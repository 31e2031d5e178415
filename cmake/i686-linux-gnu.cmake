# Cross-building for 32-bit x86 Linux (Debian i386) with Debian's
# g++-i686-linux-gnu (cmake/debian-cross.cmake has what the cross builds share).
# The programs run natively where the kernel runs 32-bit x86 programs, and
# through qemu-i386 where it does not (tools/enable-emulation registers it).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CROSS_TRIPLE i686-linux-gnu)
set(CROSS_MULTIARCH i386-linux-gnu)
set(CROSS_EMULATOR )
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
