// The codeset a locale's name says, spelt the ways systems spell it.
#include "console/terminal/locale_codeset.h"

#include <gtest/gtest.h>

namespace con {
namespace {

// Case and hyphens in the codeset do not matter, and a modifier such as "@euro" is passed over. A
// name without a codeset, or with one that has no value of its own here, such as KOI8-R, gives
// Ascii.
TEST(LocaleCodeset, FromTheName) {
  struct Case {
    const char* name;
    Codeset codeset;
  } cases[] = {
      {"en_US.UTF-8", Codeset::Utf8},
      {"de_DE.utf8", Codeset::Utf8},
      {"C.UTF-8", Codeset::Utf8},
      {"en_US.ISO-8859-1", Codeset::Latin1},
      {"fr_FR.iso88591", Codeset::Latin1},
      {"de_DE.ISO-8859-15@euro", Codeset::Latin9},
      {"fi_FI.ISO8859-15", Codeset::Latin9},
      {"ru_RU.KOI8-R", Codeset::Ascii},
      {"C", Codeset::Ascii},
      {"POSIX", Codeset::Ascii},
      {"en_US", Codeset::Ascii},
      {"", Codeset::Ascii},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodesetOfLocale(c.name), c.codeset);
  }
}

// LC_ALL before LC_CTYPE before LANG, the first one set.
TEST(LocaleCodeset, FromTheEnvironment) {
  // nullptr stands for a variable that is not set and "" for one set to nothing. The third case
  // expects both to be passed over alike: two empty variables let LANG decide.
  struct Case {
    const char *all, *ctype, *lang;
    Codeset codeset;
  } cases[] = {
      {"en_US.UTF-8", "C", "C", Codeset::Utf8},
      {nullptr, "en_US.ISO-8859-1", "en_US.UTF-8", Codeset::Latin1},
      {"", "", "en_US.UTF-8", Codeset::Utf8},
      {nullptr, nullptr, nullptr, Codeset::Ascii},
  };
  for (const Case& c : cases) {
    // Every variable is either set or removed for each case, so none keeps a value from the case
    // before. The final 1 makes setenv replace an existing value.
    auto set = [](const char* variable, const char* value) {
      if (value == nullptr)
        unsetenv(variable);
      else
        setenv(variable, value, 1);
    };
    set("LC_ALL", c.all);
    set("LC_CTYPE", c.ctype);
    set("LANG", c.lang);
    EXPECT_EQ(LocaleCodeset(), c.codeset);
  }
  // The environment belongs to the whole process, so the variables are removed whatever the last
  // case in the table left in them.
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  unsetenv("LANG");
}

}  // namespace
}  // namespace con
