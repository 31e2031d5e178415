# The processor table: the targets Debian's compilers name, each to its
# folder and Debian name; a target not in the table stops the configure
# step with a sentence naming the processors known.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/processors.cmake)

set(cases
    # target                       folder       Debian
    x86_64-linux-gnu               x86_64       amd64
    x86_64-pc-linux-gnu            x86_64       amd64
    x86_64-w64-mingw32             x86_64       amd64
    aarch64-linux-gnu              aarch64      arm64
    arm-linux-gnueabihf            arm          armhf
    armv7l-unknown-linux-gnueabihf arm          armhf
    i686-linux-gnu                 i386         i386
    i386-linux-gnu                 i386         i386
    s390x-linux-gnu                s390x        s390x
    powerpc64le-linux-gnu          powerpc64le  ppc64el
    riscv64-linux-gnu              riscv64      riscv64
    # soft-float ARM, big-endian POWER, SPARC: none of the table's
    arm-linux-gnueabi              NOTFOUND     NOTFOUND
    powerpc64-linux-gnu            NOTFOUND     NOTFOUND
    sparc64-linux-gnu              NOTFOUND     NOTFOUND)
list(LENGTH cases length)
math(EXPR last "${length} - 1")
set(failures 0)
foreach(at RANGE 0 ${last} 3)
  math(EXPR at_folder "${at} + 1")
  math(EXPR at_debian "${at} + 2")
  list(GET cases ${at} target)
  list(GET cases ${at_folder} want_folder)
  list(GET cases ${at_debian} want_debian)
  processor_of(${target} folder debian)
  if(NOT "${folder} ${debian}" STREQUAL "${want_folder} ${want_debian}")
    message(SEND_ERROR "${target}: ${folder} ${debian}, not ${want_folder} ${want_debian}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DREQUIRE_PROCESSOR=sparc64-linux-gnu
                        -P ${CMAKE_CURRENT_LIST_DIR}/../../cmake/processors.cmake
                RESULT_VARIABLE status ERROR_VARIABLE said)
# (the message comes wrapped)
if(status EQUAL 0 OR NOT said MATCHES "sparc64-linux-gnu, a processor the game does not" OR NOT said MATCHES "armhf")
  message(SEND_ERROR "an unknown target was not refused as it should be: ${said}")
endif()
