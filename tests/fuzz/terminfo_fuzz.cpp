// Terminal descriptions from anywhere: any bytes read as a compiled entry,
// and every string it holds expanded with parameters from the input. No
// read outside the bytes (the sanitizers), every string read is bytes of
// the input, and an expansion stays within a bound of its program's length
// (no program makes the output grow without limit).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/terminal/output/output_capabilities.h"
#include "console/terminal/terminfo/terminfo_entry.h"
#include "console/terminal/terminfo/terminfo_parameters.h"

namespace {

// Each byte of a program gives at most one printed number (a printf form
// is bounded by its width of at most 64), so this is generous.
constexpr size_t MostPerProgramByte = 130;

void Fail(const char* what, std::string_view program) {
  std::fprintf(stderr, "%s: program of %zu bytes\n", what, program.size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  con::TerminfoEntry entry = con::TerminfoEntry::Parse(bytes);
  int a = size > 0 ? static_cast<int8_t>(data[0]) * 37 : 0, b = size > 1 ? data[1] : 0;
  for (int number = 0; number < 500; ++number) {
    std::string_view program = entry.String(number);
    if (program.empty()) continue;
    if (bytes.find(program) == std::string_view::npos) Fail("a string that is not in the entry", program);
    std::string out;
    con::ExpandParameters(program, {a, b, a + b, 9, -1}, out);
    if (out.size() > program.size() * MostPerProgramByte) Fail("an expansion past its bound", program);
  }
  for (const con::TerminfoEntry::Extended& extended : entry.ExtendedStrings())
    if (bytes.find(extended.Value) == std::string_view::npos)
      Fail("an extended string not in the entry", extended.Value);
  con::OutputCapabilities capabilities = con::OutputCapabilities::FromEntry(entry);
  (void)capabilities;
  return 0;
}
