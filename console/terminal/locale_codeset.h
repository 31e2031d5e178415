// The codeset the terminal speaks, as the locale names it: the first of
// LC_ALL, LC_CTYPE and LANG that is set, as the C library takes them, and
// of its name the part after the '.' ("en_US.UTF-8", "de_DE.ISO-8859-15@euro").
//
// It is read from the name, not from the C library's locale tables, so it
// works the same in the statically linked program, which loads nothing at
// run time. UTF-8, ISO-8859-1 and ISO-8859-15 are told apart (spelt any of
// the usual ways); any other codeset, a name without one, and the C and
// POSIX locales get ASCII: it is in every codeset, and the C locale's own
// codeset is ASCII, where UTF-8's bytes 0x80..0x9F would be C1 controls
// on a terminal that speaks an 8-bit codeset.
#pragma once

#include "console/terminal/output/glyphs.h"

namespace con {

Codeset CodesetOfLocale(const char* name);
// From the environment.
Codeset LocaleCodeset();

}  // namespace con
