// The % language on strings as terminal descriptions write them.
#include "console/terminal/terminfo/terminfo_parameters.h"

#include <gtest/gtest.h>

namespace con {
namespace {

TEST(TerminfoParameters, ExpandsAsTerminfoDefines) {
  const std::string xterm_setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  struct Case {
    const char* what;
    std::string program;
    std::initializer_list<int> parameters;
    std::string expanded;
  } cases[] = {
      {"cup, one-based", "\x1b[%i%p1%d;%p2%dH", {4, 9}, "\x1b[5;10H"},
      {"vt100's padding dropped", "\x1b[%i%p1%d;%p2%dH$<5>", {0, 0}, "\x1b[1;1H"},
      {"padding with * and /", "\x1b[K$<3.5*/>x", {}, "\x1b[Kx"},
      {"a $ that is no padding", "a$b$<c>", {}, "a$b$<c>"},
      {"setaf below 8", xterm_setaf, {3}, "\x1b[33m"},
      {"setaf bright", xterm_setaf, {12}, "\x1b[94m"},
      {"setaf 256", xterm_setaf, {100}, "\x1b[38;5;100m"},
      {"linux setab", "\x1b[4%p1%dm", {6}, "\x1b[46m"},
      {"characters with offsets", "\x1b=%p1%' '%+%c%p2%' '%+%c", {2, 3}, "\x1b=\"#"},
      // A coordinate 0 as a character goes out as 0200, never a NUL (addrinfo's cup).
      {"a character 0", "\x1f%p1%c%p2%c", {0, 0}, "\x1f\x80\x80"},
      // %i once, however often it is said (vt100-s's csr).
      {"%i said twice", "\x1b[%i%i%p1%d;%p2%dr", {0, 0}, "\x1b[1;1r"},
      {"constants and arithmetic", "%{7}%{3}%-%d,%{7}%{3}%*%d,%{7}%{3}%/%d,%{7}%{3}%m%d", {}, "4,21,2,1"},
      {"bits and logic", "%{6}%{3}%&%d%{6}%{3}%|%d%{6}%{3}%^%d%{1}%{0}%A%d%{1}%{0}%O%d%{0}%!%d", {}, "275011"},
      {"comparisons", "%p1%{5}%>%d%p1%{5}%<%d%p1%{5}%=%d", {5}, "001"},
      {"printf forms", "%p1%03d|%p1%x|%p1%X|%p1%o|%p1%:-4d|", {26}, "026|1a|1A|32|26  |"},
      {"variables", "%p1%Pa%p2%PZ%gZ%d%ga%d", {1, 2}, "21"},
      {"upper- and lower-case variables apart", "%p1%Pa%p2%PA%ga%d%gA%d", {1, 2}, "12"},
      {"%s of a number as %d", "%p1%s", {42}, "42"},
      {"%l of a number is 0", "%p1%l%d", {5}, "0"},
      {"nested conditions", "%?%p1%t%?%p2%tA%eB%;%eC%;", {1, 0}, "B"},
      {"a nested else in a skipped then-part", "%?%p1%t%?%p2%tA%eB%;%eC%;", {0, 1}, "C"},
      {"a nested else in a skipped else-part", "%?%p1%tX%e%?%p2%tA%eB%;%;Y", {1, 0}, "XY"},
      {"else-if chain", "%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%eother%;", {2}, "two"},
      {"a false then-part skipped whole", "%?%p1%t%{9}%d%;x", {0}, "x"},
      {"percent", "100%%", {}, "100%"},
      {"an empty stack gives 0", "%d%+%d", {}, "00"},
      {"negative numbers", "%p1%d", {-12}, "-12"},
      {"cut short after %", "\x1b[%", {}, "\x1b["},
      {"cut short constant", "%{12", {}, ""},
      {"unknown operation", "a%Yb", {}, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = "kept:";
    ExpandParameters(c.program, c.parameters, out);
    EXPECT_EQ(out, "kept:" + c.expanded);
  }
}

// A hostile string neither overflows the stack nor reads past its end.
TEST(TerminfoParameters, ABoundlessProgramStaysBounded) {
  std::string pushes;
  for (int i = 0; i < 1000; ++i) pushes += "%{1}";
  EXPECT_EQ(Expanded(pushes + "%d"), "1");
  EXPECT_EQ(Expanded("%999999999d"), std::string(63, ' ') + "0");
  EXPECT_EQ(Expanded("%.999999999d").size(), 64u);
  EXPECT_EQ(Expanded("%?%t%e%;%;%;%e"), "");
  // Numbers wrap around as 32-bit two's complement ones do.
  EXPECT_EQ(Expanded("%{99999999999}%d"), "1215752191");
  EXPECT_EQ(Expanded("%{2000000000}%{10}%*%d"), "-1474836480");
  EXPECT_EQ(Expanded("%{2147483647}%{1}%+%d"), "-2147483648");
  EXPECT_EQ(Expanded("%{-2147483647}%{2}%-%d"), "2147483647");
  EXPECT_EQ(Expanded("%{2147483647}%{1}%+%{-1}%/%d,%{7}%{-1}%m%d"), "-2147483648,0");
}

// A string that takes no parameters goes out as written, as ncurses sends
// it: only its padding dropped, a `%` in it a character.
TEST(TerminfoParameters, AStringWithoutParametersKeepsItsPercentSigns) {
  const struct {
    const char* written;
    const char* sent;
  } cases[] = {
      {"\x1bG0\x1b%%\x1b(", "\x1bG0\x1b%%\x1b("},            // ndr9500's sgr0
      {"\x1b%!1\x1b[m$<2>\x1b%!0", "\x1b%!1\x1b[m\x1b%!0"},  // tek4109's sgr0
      {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},
      {"$<5*/>\x1b[H$", "\x1b[H$"},
      {"%{0}%PA", "%{0}%PA"},
  };
  for (const auto& c : cases) EXPECT_EQ(Unpadded(c.written), c.sent) << c.written;
}

}  // namespace
}  // namespace con
