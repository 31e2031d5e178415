# Cross-building for 64-bit RISC-V Linux (Debian riscv64) with Debian's
# g++-riscv64-linux-gnu (cmake/debian-cross.cmake has what the cross builds share).
# The programs run here under qemu-user (qemu-user-static).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(CROSS_TRIPLE riscv64-linux-gnu)
set(CROSS_MULTIARCH riscv64-linux-gnu)
set(CROSS_EMULATOR qemu-riscv64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
