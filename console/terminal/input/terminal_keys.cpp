/*
 * Turns a terminfo entry's key strings into a table that matches input bytes to keys. FromEntry
 * offers capabilities to Add, which keeps those that are escape sequences and whose names
 * KeyOfCapability knows; Indexed then sorts their positions by bytes. Match searches that index
 * twice, first for a longer string and then for an exact one, so a table can be matched against
 * only after Indexed has run. Load and Parse both get there through FromEntry.
 */
#include "console/terminal/input/terminal_keys.h"

#include <algorithm>
#include <cstdint>

#include "console/terminal/input/key_layout.h"

namespace con {

namespace {

// The string capabilities that are keys, by their number in the standard
// table (term.h's order).
struct StandardKey {
  int Number;
  const char* Name;
};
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
// Ties the standard names to those in EditingKeys, so both spellings share one set of key codes.
// Each Extended name must be listed there, because KeyOfCapability uses the result of the lookup
// without a null check.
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

}  // namespace

namespace {

// kf1..kf63 (`number` is what follows "kf"): F1..F12 plain, then with
// Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift.
bool FunctionKeyOfCapability(std::string_view number, KeyEventRecord& key) {
  int n = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 63) return false;
  static constexpr uint32_t Groups[] = {0,
                                        SHIFT_PRESSED,
                                        LEFT_CTRL_PRESSED,
                                        LEFT_CTRL_PRESSED | SHIFT_PRESSED,
                                        LEFT_ALT_PRESSED,
                                        LEFT_ALT_PRESSED | SHIFT_PRESSED};
  // Twelve keys to a group: kf13 gives 12 % 12 + 1, F1, and 12 / 12, the Shift group; kf63 gives
  // F3 with Alt+Shift.
  key = KeyWithoutCharacter(FunctionKey((n - 1) % 12 + 1), Groups[(n - 1) / 12]);
  return true;
}

}  // namespace

// Exact names are tried first and the general pattern of 'k', key name and modifier digit last.
// When the result is false, `key` has not been written.
bool TerminalKeys::KeyOfCapability(std::string_view name, KeyEventRecord& key) {
  for (const auto& editing : StandardEditing)
    if (name == editing.Name) {
      const NamedKey* named = EditingKey(editing.Extended);
      key = KeyWithoutCharacter(named->Codes, ENHANCED_KEY);
      return true;
    }
  if (name.size() > 2 && name.substr(0, 2) == "kf" && name[2] >= '1' && name[2] <= '9')
    return FunctionKeyOfCapability(name.substr(2), key);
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
  // A name without a digit means Shift, modifier 2. "kUP5" becomes "UP5", whose last character
  // sets modifier 5 and is cut off, leaving "UP" to look up. The size check above keeps base from
  // being empty here.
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
  // Stored as copies because the capability may be a temporary, as the "kf" names built in
  // FromEntry are.
  entries_.push_back(Entry{std::string(capability), std::string(bytes), key});
}

TerminalKeys TerminalKeys::FromEntry(const TerminfoEntry& entry) {
  TerminalKeys keys;
  // The order of these three loops is the order of precedence: when two capabilities send the same
  // bytes, Find returns the one added first.
  for (const StandardKey& key : StandardKeys) keys.Add(key.Name, entry.String(key.Number));
  // kf11 is read from number 216 and kf63 from 216 + 63 - 11 = 268.
  for (int n = 11; n <= 63; ++n) keys.Add("kf" + std::to_string(n), entry.String(FirstHighFunctionKey + n - 11));
  for (const TerminfoEntry::Extended& extended : entry.ExtendedStrings()) keys.Add(extended.Name, extended.Value);
  return keys.Indexed();
}

TerminalKeys TerminalKeys::Parse(std::string_view compiled) { return FromEntry(TerminfoEntry::Parse(compiled)); }

TerminalKeys TerminalKeys::Indexed() {
  // Positions are sorted instead of the entries themselves, so Entries() keeps the entry's order.
  // Being positions and not pointers, they also stay right when the table is moved.
  by_bytes_.resize(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) by_bytes_[i] = i;
  // Stable: where capabilities share bytes, the first listed wins.
  std::stable_sort(by_bytes_.begin(), by_bytes_.end(),
                   [this](size_t a, size_t b) { return entries_[a].Bytes < entries_[b].Bytes; });
  return std::move(*this);
}

TerminalKeys TerminalKeys::Load(std::string_view name) { return FromEntry(TerminfoEntry::Load(name)); }

const KeyEventRecord* TerminalKeys::Find(std::string_view bytes) const {
  // Finds the first of several entries with equal bytes, which the stable sort has left as the
  // first listed.
  auto at = std::lower_bound(by_bytes_.begin(), by_bytes_.end(), bytes,
                             [this](size_t i, std::string_view b) { return entries_[i].Bytes < b; });
  if (at == by_bytes_.end() || entries_[*at].Bytes != bytes) return nullptr;
  // Points into entries_, so it is good only while the table lives unchanged; Match copies the key
  // out.
  return &entries_[*at].Key;
}

bool TerminalKeys::Continues(std::string_view bytes) const {
  // Strings that extend `bytes` sort directly after it, so looking at one neighbour is enough.
  // With "ESC O" and "ESC O A" in the table, upper_bound for "ESC O" passes the equal entry and
  // lands on "ESC O A".
  auto at = std::upper_bound(by_bytes_.begin(), by_bytes_.end(), bytes,
                             [this](std::string_view b, size_t i) { return b < entries_[i].Bytes; });
  return at != by_bytes_.end() && entries_[*at].Bytes.size() > bytes.size() &&
         std::string_view(entries_[*at].Bytes).substr(0, bytes.size()) == bytes;
}

KeyMatch TerminalKeys::Match(std::string_view bytes, KeyEventRecord& key) const {
  if (Continues(bytes)) return KeyMatch::Prefix;
  const KeyEventRecord* found = Find(bytes);
  if (found == nullptr) return KeyMatch::Nothing;
  key = *found;
  return KeyMatch::Key;
}

}  // namespace con
