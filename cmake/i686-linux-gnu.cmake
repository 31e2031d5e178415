# Cross-building for 32-bit x86 Linux (Debian i386) with Debian's g++-i686-linux-gnu. The programs run
# here under qemu-user (qemu-user-static).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE i686-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386-static)
