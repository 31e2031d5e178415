// Expands a terminal description's parameterized string (terminfo(5),
// "Parameterized Strings"): "\E[%i%p1%d;%p2%dH" with 4 and 9 is
// "\E[5;10H". The whole `%` language: %p1..%p9 push a parameter; %d %o %x
// %X %c %s pop and print (with printf's flags, width and precision); %i
// adds one to the first two parameters; %{n} and %'c' push constants;
// %+ %- %* %/ %m %& %| %^ %= %> %< %A %O %! %~ operate on the stack;
// %? %t %e %; are if-then-else; %Pa/%ga (and A-Z) set and get variables;
// %% is a percent. Padding ("$<5>", "$<2*/>") is for delay-bound hardware
// and is dropped.
//
// The string comes from outside: a malformed one expands to what it reads
// as, never past its end; the stack is bounded and an empty one gives 0.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace con {

// Appends `program`, expanded with `parameters` (the first is %p1), to `out`.
void ExpandParameters(std::string_view program, std::initializer_list<int> parameters, std::string& out);

inline std::string Expanded(std::string_view program, std::initializer_list<int> parameters = {}) {
  std::string out;
  ExpandParameters(program, parameters, out);
  return out;
}

// A string that takes no parameters, as it goes out: its padding dropped,
// and nothing else changed (a `%` in it is a character, as terminals such
// as the Tektronix 4109, "\E%!1", use it).
std::string Unpadded(std::string_view string);

}  // namespace con
