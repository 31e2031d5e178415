# Cross-building for 64-bit ARM Linux (Raspberry Pi, ARM servers) with
# Debian's g++-aarch64-linux-gnu. The target's libraries come from Debian's
# multiarch packages (libfoo-dev:arm64); the programs run here under
# qemu-user (qemu-user-static).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
