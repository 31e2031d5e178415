/*
 * Turns a compiled terminfo entry into a lookup from the byte sequences a terminal sends to key
 * records. Loading reads the entry, walks its sections by computed offsets, and gives each
 * capability name with its bytes to one routine, which keeps only escape sequences whose name maps
 * to a key. A sorted index of positions is built last, and lookups search it by bisection, so
 * nothing may be added after indexing. Malformed data never fails loudly: a bad standard part
 * gives an empty table, and a bad extended part leaves just the standard keys.
 */
#include "console/terminal/terminal_keys.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/terminal/key_layout.h"
#include "console/terminal/terminfo_file.h"

namespace con {

namespace {

// The string capabilities that are keys, by their number in the standard
// table (term.h's order).
struct StandardKey {
  int Number;
  const char* Name;
};
// The numbers follow the table's order, not the keys': kf10 is 67, between kf1 and kf2, so these
// positions are listed rather than computed.
constexpr StandardKey StandardKeys[] = {
    {55, "kbs"},   {59, "kdch1"}, {61, "kcud1"}, {66, "kf1"},   {67, "kf10"},  {68, "kf2"},   {69, "kf3"},
    {70, "kf4"},   {71, "kf5"},   {72, "kf6"},   {73, "kf7"},   {74, "kf8"},   {75, "kf9"},   {76, "khome"},
    {77, "kich1"}, {79, "kcub1"}, {81, "knp"},   {82, "kpp"},   {83, "kcuf1"}, {84, "kind"},  {85, "kri"},
    {87, "kcuu1"}, {139, "ka1"},  {140, "ka3"},  {141, "kb2"},  {142, "kc1"},  {143, "kc3"},  {148, "kcbt"},
    {158, "kbeg"}, {164, "kend"}, {165, "kent"}, {191, "kDC"},  {194, "kEND"}, {199, "kHOM"}, {200, "kIC"},
    {201, "kLFT"}, {204, "kNXT"}, {206, "kPRV"}, {210, "kRIT"},
};
// kf11..kf63 follow one another from number 216.
constexpr int FirstHighFunctionKey = 216;

struct NamedKey {
  const char* Name;
  KeyCodes Codes;
  bool Enhanced;
};
// The editing and arrow keys by their names, plain (standard) and with
// modifiers (extended: the name, then the xterm modifier number 2..7).
constexpr NamedKey EditingKeys[] = {
    {"UP", Up, true},   {"DN", Down, true},   {"LFT", Left, true},  {"RIT", Right, true},  {"HOM", Home, true},
    {"END", End, true}, {"IC", Insert, true}, {"DC", Delete, true}, {"PRV", PageUp, true}, {"NXT", PageDown, true},
};
constexpr struct {
  const char* Name;
  const char* Extended;
} StandardEditing[] = {{"kcuu1", "UP"}, {"kcud1", "DN"}, {"kcub1", "LFT"}, {"kcuf1", "RIT"}, {"khome", "HOM"},
                       {"kend", "END"}, {"kich1", "IC"}, {"kdch1", "DC"},  {"kpp", "PRV"},   {"knp", "NXT"}};

const NamedKey* EditingKey(std::string_view name) {
  for (const NamedKey& key : EditingKeys)
    if (name == key.Name) return &key;
  return nullptr;
}

// Reads two bytes, low byte first, as a signed number: 0x1A 0x01 gives 0x011A, which is octal
// 0432. Past the end it gives -2, so callers catch truncation with the same negative test that
// catches absent values.
int Short(std::string_view data, size_t at) {
  if (at + 2 > data.size()) return -2;
  return static_cast<int16_t>(static_cast<uint8_t>(data[at]) | (static_cast<uint8_t>(data[at + 1]) << 8));
}

// A negative or too large offset gives an empty view, which Add then drops. A string with no
// terminator runs to the end of the table, never beyond it.
std::string_view CString(std::string_view table, int offset) {
  if (offset < 0 || static_cast<size_t>(offset) >= table.size()) return {};
  std::string_view rest = table.substr(static_cast<size_t>(offset));
  return rest.substr(0, rest.find('\0'));
}

}  // namespace

bool TerminalKeys::KeyOfCapability(std::string_view name, KeyEventRecord& key) {
  for (const auto& editing : StandardEditing)
    if (name == editing.Name) {
      // Not checked for null: every Extended name in StandardEditing must also have a row in
      // EditingKeys.
      const NamedKey* named = EditingKey(editing.Extended);
      key = KeyWithoutCharacter(named->Codes, ENHANCED_KEY);
      return true;
    }
  // kf1..kf63: F1..F12 plain, then with Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift.
  if (name.size() > 2 && name.substr(0, 2) == "kf" && name[2] >= '1' && name[2] <= '9') {
    int n = 0;
    for (char c : name.substr(2)) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    // The upper limit also keeps the index into Groups within its six entries, as 62 / 12 is 5.
    if (n < 1 || n > 63) return false;
    static constexpr uint32_t Groups[] = {0,
                                          SHIFT_PRESSED,
                                          LEFT_CTRL_PRESSED,
                                          LEFT_CTRL_PRESSED | SHIFT_PRESSED,
                                          LEFT_ALT_PRESSED,
                                          LEFT_ALT_PRESSED | SHIFT_PRESSED};
    // For kf13, 12 % 12 + 1 is F1 and 12 / 12 picks Shift; for kf63, 62 % 12 + 1 is F3 and 62 / 12
    // picks Alt+Shift.
    key = KeyWithoutCharacter(FunctionKey((n - 1) % 12 + 1), Groups[(n - 1) / 12]);
    return true;
  }
  if (name == "kbs") return key = KeyOfCharacter(8), true;
  if (name == "kcbt") return key = KeyOfCharacter(9, SHIFT_PRESSED), true;
  if (name == "kent") return key = KeypadOperator('\r', 0), true;
  if (name == "kbeg" || name == "kb2" || name == "kp5") return key = KeypadBegin(0), true;
  if (name == "ka1") return key = KeyWithoutCharacter(KeypadNavigation(7), 0), true;
  if (name == "ka3") return key = KeyWithoutCharacter(KeypadNavigation(9), 0), true;
  if (name == "kc1") return key = KeyWithoutCharacter(KeypadNavigation(1), 0), true;
  if (name == "kc3") return key = KeyWithoutCharacter(KeypadNavigation(3), 0), true;
  if (name == "kind") return key = KeyWithoutCharacter(Down, ENHANCED_KEY | SHIFT_PRESSED), true;
  if (name == "kri") return key = KeyWithoutCharacter(Up, ENHANCED_KEY | SHIFT_PRESSED), true;
  static constexpr struct {
    const char* Name;
    char Key;
  } KeypadOperators[] = {{"kpADD", '+'}, {"kpSUB", '-'}, {"kpMUL", '*'}, {"kpDIV", '/'}, {"kpDOT", '.'}};
  for (const auto& op : KeypadOperators)
    if (name == op.Name) return key = KeypadOperator(op.Key, 0), true;
  if (name == "kpZRO") return key = KeypadDigit(0, NUMLOCK_ON), true;
  // kLFT, kRIT, kHOM, ... (Shift), kUP3, kLFT5, ... (an xterm modifier number).
  if (name.size() < 3 || name[0] != 'k') return false;
  std::string_view base = name.substr(1);
  // A name without a digit means Shift, modifier 2: kDC is Shift+Delete, while kUP5 loses its 5
  // and becomes UP with modifier 5.
  int modifier = 2;
  if (base.back() >= '2' && base.back() <= '7') {
    modifier = base.back() - '0';
    base.remove_suffix(1);
  }
  const NamedKey* named = EditingKey(base);
  if (named == nullptr) return false;
  key = KeyWithoutCharacter(named->Codes, (named->Enhanced ? ENHANCED_KEY : 0) | ModifierState(modifier));
  return true;
}

void TerminalKeys::Add(std::string_view capability, std::string_view bytes) {
  KeyEventRecord key;
  // Only sequences: single bytes are read as the characters they are.
  if (bytes.size() < 2 || bytes[0] != '\x1b' || !KeyOfCapability(capability, key)) return;
  // Both strings are copied, because the views may point into a temporary name or into file data
  // that does not outlive parsing.
  entries_.push_back(Entry{std::string(capability), std::string(bytes), key});
}

TerminalKeys TerminalKeys::Parse(std::string_view data) {
  TerminalKeys keys;
  int magic = Short(data, 0);
  if (magic != 0432 && magic != 01036) return keys;
  // The second magic number marks the format with 32-bit numbers; string offsets stay two bytes
  // wide in both.
  size_t number_size = magic == 01036 ? 4 : 2;
  int names = Short(data, 2), booleans = Short(data, 4), numbers = Short(data, 6), strings = Short(data, 8),
      table_size = Short(data, 10);
  // Also catches a header cut short, and keeps negative counts from becoming huge sizes in the
  // casts below.
  if (names < 0 || booleans < 0 || numbers < 0 || strings < 0 || table_size < 0) return keys;
  size_t at = 12 + static_cast<size_t>(names) + static_cast<size_t>(booleans);
  // Numbers start on an even offset: names of 25 bytes and 38 booleans end at 75, so one padding
  // byte is skipped.
  at += at % 2;
  at += static_cast<size_t>(numbers) * number_size;
  size_t offsets = at;
  size_t table = offsets + static_cast<size_t>(strings) * 2;
  // This one check covers the earlier sections too, since each starts where the previous one ends.
  if (table + static_cast<size_t>(table_size) > data.size()) return keys;
  std::string_view strings_table = data.substr(table, static_cast<size_t>(table_size));
  auto standard = [&](int number) {
    return number < strings ? CString(strings_table, Short(data, offsets + static_cast<size_t>(number) * 2))
                            : std::string_view{};
  };
  for (const StandardKey& key : StandardKeys) keys.Add(key.Name, standard(key.Number));
  // kf11 reads number 216 and kf63 reads 268; an entry with fewer strings gives empty views for
  // the rest.
  for (int n = 11; n <= 63; ++n) keys.Add("kf" + std::to_string(n), standard(FirstHighFunctionKey + n - 11));

  // The extended names: their own counts, values, then the names.
  at = table + static_cast<size_t>(table_size);
  at += at % 2;
  // With no extended part the first read is already past the end and gives -2, so the standard
  // keys are returned alone. The field at offset 6 is not used.
  int ext_booleans = Short(data, at), ext_numbers = Short(data, at + 2), ext_strings = Short(data, at + 4),
      ext_table_size = Short(data, at + 8);
  if (ext_booleans < 0 || ext_numbers < 0 || ext_strings < 0 || ext_table_size < 0) return keys.Indexed();
  at += 10 + static_cast<size_t>(ext_booleans);
  at += at % 2;
  at += static_cast<size_t>(ext_numbers) * number_size;
  size_t value_offsets = at;
  size_t name_offsets = value_offsets + static_cast<size_t>(ext_strings) * 2;
  // Name offsets cover booleans, numbers and strings in that order, which is why a string's name
  // index below starts after the first two groups.
  size_t ext_table = name_offsets + static_cast<size_t>(ext_booleans + ext_numbers + ext_strings) * 2;
  if (ext_table + static_cast<size_t>(ext_table_size) > data.size()) return keys.Indexed();
  std::string_view ext = data.substr(ext_table, static_cast<size_t>(ext_table_size));
  // The names follow the last value.
  size_t names_start = 0;
  for (int i = 0; i < ext_strings; ++i) {
    int offset = Short(data, value_offsets + static_cast<size_t>(i) * 2);
    // A six-byte value at offset 0 ends, with its terminator, at 7. Taking the largest such end
    // makes the result independent of the order of the values; absent ones are passed over.
    if (offset >= 0) names_start = std::max(names_start, static_cast<size_t>(offset) + CString(ext, offset).size() + 1);
  }
  // Without this test substr would throw on a start beyond the table.
  if (names_start > ext.size()) return keys.Indexed();
  std::string_view ext_names = ext.substr(names_start);
  for (int i = 0; i < ext_strings; ++i) {
    std::string_view value = CString(ext, Short(data, value_offsets + static_cast<size_t>(i) * 2));
    int name_index = ext_booleans + ext_numbers + i;
    std::string_view name = CString(ext_names, Short(data, name_offsets + static_cast<size_t>(name_index) * 2));
    keys.Add(name, value);
  }
  return keys.Indexed();
}

// The index holds positions, not pointers, so it stays valid when the object is moved out. The
// object is left moved-from, so callers must return the result at once.
TerminalKeys TerminalKeys::Indexed() {
  by_bytes_.resize(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) by_bytes_[i] = i;
  // Stable: where capabilities share bytes, the first listed wins.
  std::stable_sort(by_bytes_.begin(), by_bytes_.end(),
                   [this](size_t a, size_t b) { return entries_[a].Bytes < entries_[b].Bytes; });
  return std::move(*this);
}

TerminalKeys TerminalKeys::Load(std::string_view name) { return Parse(ReadTerminfoEntry(name)); }

// Lower bound lands on the first of several equal sequences, which is the earliest added; standard
// capabilities therefore win over extended ones.
const KeyEventRecord* TerminalKeys::Find(std::string_view bytes) const {
  auto at = std::lower_bound(by_bytes_.begin(), by_bytes_.end(), bytes,
                             [this](size_t i, std::string_view b) { return entries_[i].Bytes < b; });
  if (at == by_bytes_.end() || entries_[*at].Bytes != bytes) return nullptr;
  return &entries_[*at].Key;
}

// Upper bound skips entries equal to the bytes. Anything they begin sorts directly after them, so
// looking at one entry is enough.
bool TerminalKeys::Continues(std::string_view bytes) const {
  auto at = std::upper_bound(by_bytes_.begin(), by_bytes_.end(), bytes,
                             [this](std::string_view b, size_t i) { return b < entries_[i].Bytes; });
  return at != by_bytes_.end() && entries_[*at].Bytes.size() > bytes.size() &&
         std::string_view(entries_[*at].Bytes).substr(0, bytes.size()) == bytes;
}

// Prefix comes before an exact match: bytes that are a whole key and also begin a longer one
// report Prefix. The key is written only when the result is Key.
KeyMatch TerminalKeys::Match(std::string_view bytes, KeyEventRecord& key) const {
  if (Continues(bytes)) return KeyMatch::Prefix;
  const KeyEventRecord* found = Find(bytes);
  if (found == nullptr) return KeyMatch::Nothing;
  key = *found;
  return KeyMatch::Key;
}

}  // namespace con
