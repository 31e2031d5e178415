// Glyphs in each codeset a terminal may speak: the character where the
// codeset has it, '?' where not, and never a control byte.
#include "console/terminal/output/glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace con {
namespace {

// Each row names its codeset in the call, so the results don't depend on what UseCodeset last set.
TEST(Glyphs, EachCodesetShowsWhatItHas) {
  struct Case {
    const char* what;
    Codeset codeset;
    // The console's byte, not a Unicode number: 0x80 is the euro sign, three bytes in UTF-8 but
    // the single byte 0xA4 in Latin-9.
    uint8_t byte;
    std::string shown;
  } cases[] = {
      {"e acute in UTF-8", Codeset::Utf8, 0xE9, "\xC3\xA9"},
      {"e acute in Latin-1", Codeset::Latin1, 0xE9, "\xE9"},
      {"e acute in Latin-9", Codeset::Latin9, 0xE9, "\xE9"},
      {"e acute in ASCII", Codeset::Ascii, 0xE9, "?"},
      {"the euro sign in UTF-8", Codeset::Utf8, 0x80, "\xE2\x82\xAC"},
      {"the euro sign, not in Latin-1", Codeset::Latin1, 0x80, "?"},
      {"the euro sign in Latin-9", Codeset::Latin9, 0x80, "\xA4"},
      {"the currency sign, replaced in Latin-9", Codeset::Latin9, 0xA4, "?"},
      {"S caron in Latin-9", Codeset::Latin9, 0x8A, "\xA6"},
      {"a smiling face (byte 1) in UTF-8", Codeset::Utf8, 0x01, "\xE2\x98\xBA"},
      {"a smiling face in Latin-1", Codeset::Latin1, 0x01, "?"},
      {"a letter everywhere", Codeset::Ascii, 'A', "A"},
      {"no-break space as a space", Codeset::Latin1, 0xA0, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(std::string(GlyphOf(c.byte, c.codeset).View()), c.shown);
  }
}

TEST(Glyphs, NoSingleByteCodesetSendsAControl) {
  // UTF-8 is left out because its glyphs may take several bytes, and the length checked below is
  // one.
  for (Codeset codeset : {Codeset::Latin1, Codeset::Latin9, Codeset::Ascii})
    for (int b = 0; b < 256; ++b) {
      // Unsigned, since where char is signed 0xE9 would be negative and count as below 0x20.
      auto shown = static_cast<uint8_t>(GlyphOf(static_cast<uint8_t>(b), codeset).Bytes[0]);
      EXPECT_EQ(GlyphOf(static_cast<uint8_t>(b), codeset).Length, 1);
      // Both control ranges are refused: below 0x20, and DEL with the C1 controls after it.
      EXPECT_FALSE(shown < 0x20 || (shown >= 0x7F && shown <= 0x9F))
          << "byte " << b << " goes out as " << int(shown) << " in codeset " << static_cast<int>(codeset);
    }
}

TEST(Glyphs, TheCodesetInUseIsTheOneTold) {
  UseCodeset(Codeset::Latin1);
  EXPECT_EQ(std::string(GlyphOf(0xE9).View()), "\xE9");
  // The setting outlasts the test, which leaves UTF-8 in use.
  UseCodeset(Codeset::Utf8);
  EXPECT_EQ(std::string(GlyphOf(0xE9).View()), "\xC3\xA9");
}

}  // namespace
}  // namespace con
