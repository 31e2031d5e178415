# The processors the game is built for, known by the target the compiler
# builds for (`g++ -dumpmachine`, such as arm-linux-gnueabihf): the folder
# of the processor's own run-time files (runtime/posix/<folder>/) and
# Debian's name for it, which its package carries. The compiler's target,
# not the machine's: a 32-bit Raspberry Pi OS may run on a 64-bit kernel.
set(PROCESSOR_TABLE
    # target pattern    folder       Debian
    "^x86_64-"          x86_64       amd64
    "^aarch64-"         aarch64      arm64
    "^arm.*-gnueabihf$" arm          armhf
    "^i[3-6]86-"        i386         i386
    "^s390x-"           s390x        s390x
    "^powerpc64le-"     powerpc64le  ppc64el
    "^riscv64-"         riscv64      riscv64)
set(PROCESSORS_KNOWN "x86-64 (amd64), AArch64 (arm64), 32-bit ARM with hardware floating point (armhf), \
i386, s390x, little-endian POWER (ppc64el) and 64-bit RISC-V (riscv64)")

# Sets <folder> and <debian> for the compiler's target `target`, or to
# NOTFOUND where it is none of the table's.
function(processor_of target folder debian)
  set(${folder} NOTFOUND PARENT_SCOPE)
  set(${debian} NOTFOUND PARENT_SCOPE)
  list(LENGTH PROCESSOR_TABLE length)
  math(EXPR last "${length} - 1")
  foreach(at RANGE 0 ${last} 3)
    list(GET PROCESSOR_TABLE ${at} pattern)
    if(target MATCHES "${pattern}")
      math(EXPR at_folder "${at} + 1")
      math(EXPR at_debian "${at} + 2")
      list(GET PROCESSOR_TABLE ${at_folder} found_folder)
      list(GET PROCESSOR_TABLE ${at_debian} found_debian)
      set(${folder} ${found_folder} PARENT_SCOPE)
      set(${debian} ${found_debian} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# As processor_of, and stops the configure step on a target not known.
function(require_processor target folder debian)
  processor_of("${target}" found_folder found_debian)
  if(NOT found_folder)
    message(FATAL_ERROR "The compiler builds for ${target}, a processor the game does not know. "
                        "It is built for ${PROCESSORS_KNOWN}.")
  endif()
  set(${folder} ${found_folder} PARENT_SCOPE)
  set(${debian} ${found_debian} PARENT_SCOPE)
endfunction()

# `cmake -DREQUIRE_PROCESSOR=<target> -P processors.cmake`: the same
# decision alone, for the table's test.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED REQUIRE_PROCESSOR)
  require_processor("${REQUIRE_PROCESSOR}" folder debian)
  message("${folder} ${debian}")
endif()
