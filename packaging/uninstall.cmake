# Removes what an install put in place, from its manifest (DESTDIR
# honoured), and then the game's own folders once they are empty; the
# shared folders they sit in (games, lib, share/man/man6, ...) stay.
# Run by the `uninstall` target: cmake -P uninstall.cmake, with MANIFEST
# and PREFIX set.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (install first)")
endif()
set(root "$ENV{DESTDIR}")
file(STRINGS "${MANIFEST}" files)
foreach(file IN LISTS files)
  if(EXISTS "${root}${file}" OR IS_SYMLINK "${root}${file}")
    message(STATUS "Removing ${root}${file}")
    file(REMOVE "${root}${file}")
  endif()
endforeach()
foreach(folder lib/starfall share/games/starfall share/doc/starfall)
  set(path "${root}${PREFIX}/${folder}")
  if(IS_DIRECTORY "${path}")
    file(GLOB left "${path}/*")
    if(NOT left)
      file(REMOVE_RECURSE "${path}")
    endif()
  endif()
endforeach()
