/*
 * Decodes a compiled terminal description from raw bytes into flags, numbers and strings looked up
 * by standard index, plus extended strings kept with their names. Load fetches the bytes by
 * terminal name and hands them to Parse, which takes the section sizes from the header, derives
 * where each section starts and checks the end of the last one before it copies anything out.
 * ReadExtended then treats the section that follows in the same way, and its failure leaves the
 * standard part valid.
 */
#include "console/terminal/terminfo/terminfo_entry.h"

#include <algorithm>
#include <cstdint>

#include "console/terminal/terminfo/terminfo_file.h"

namespace con {

namespace {

// The leading 0 makes these octal: 0432 is 0x011A, stored as the bytes 1A 01, and 01036 is 0x021E,
// stored as 1E 02.
constexpr int LegacyMagic = 0432, WideNumbersMagic = 01036;

// A little-endian signed 16-bit value; -2 (not a valid count or offset)
// past the end.
int Short(std::string_view data, size_t at) {
  if (at + 2 > data.size()) return -2;
  // Each byte passes through uint8_t so that one above 0x7F does not spread its sign over the
  // other; the last cast then turns FF FF into -1.
  return static_cast<int16_t>(static_cast<uint8_t>(data[at]) | (static_cast<uint8_t>(data[at + 1]) << 8));
}

int NumberAt(std::string_view data, size_t at, size_t size) {
  if (size == 2) return Short(data, at);
  if (at + 4 > data.size()) return -2;
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(data[at + i])) << (8 * i);
  return static_cast<int32_t>(value);
}

// The NUL-terminated string at `offset` of a string table; empty when the
// offset is not in it.
std::string_view CString(std::string_view table, int offset) {
  if (offset < 0 || static_cast<size_t>(offset) >= table.size()) return {};
  std::string_view rest = table.substr(static_cast<size_t>(offset));
  // Without a NUL, find gives npos and the string ends with the table.
  return rest.substr(0, rest.find('\0'));
}

}  // namespace

TerminfoEntry TerminfoEntry::Parse(std::string_view data) {
  TerminfoEntry entry;
  int magic = Short(data, 0);
  if (magic != LegacyMagic && magic != WideNumbersMagic) return entry;
  size_t number_size = magic == WideNumbersMagic ? 4 : 2;
  int names = Short(data, 2), booleans = Short(data, 4), numbers = Short(data, 6), strings = Short(data, 8),
      table_size = Short(data, 10);
  if (names < 0 || booleans < 0 || numbers < 0 || strings < 0 || table_size < 0) return entry;
  size_t at = 12 + static_cast<size_t>(names);
  size_t booleans_at = at;
  at += static_cast<size_t>(booleans);
  // Numbers start at an even offset: with 10 name bytes and 3 booleans, the booleans take 22 to 24
  // and the numbers start at 26, not 25.
  at += at % 2;
  size_t numbers_at = at;
  at += static_cast<size_t>(numbers) * number_size;
  size_t offsets = at;
  size_t table = offsets + static_cast<size_t>(strings) * 2;
  // The string table comes last, so this one check covers the booleans, numbers and offsets before
  // it; the unchecked indexing of data below relies on it.
  if (table + static_cast<size_t>(table_size) > data.size()) return entry;
  std::string_view strings_table = data.substr(table, static_cast<size_t>(table_size));

  entry.valid_ = true;
  for (int i = 0; i < booleans; ++i) entry.flags_.push_back(data[booleans_at + static_cast<size_t>(i)] == 1);
  for (int i = 0; i < numbers; ++i)
    entry.numbers_.push_back(NumberAt(data, numbers_at + static_cast<size_t>(i) * number_size, number_size));
  // A negative or out-of-range offset still adds an empty string, since skipping it would shift
  // the index of every later capability.
  for (int i = 0; i < strings; ++i)
    entry.strings_.emplace_back(CString(strings_table, Short(data, offsets + static_cast<size_t>(i) * 2)));

  entry.ReadExtended(data, table + static_cast<size_t>(table_size), number_size);
  return entry;
}

// The extended capabilities: their own counts, values, then the names.
// Only their strings are kept; a table that does not fit is left unread.
void TerminfoEntry::ReadExtended(std::string_view data, size_t at, size_t number_size) {
  at += at % 2;
  int ext_booleans = Short(data, at), ext_numbers = Short(data, at + 2), ext_strings = Short(data, at + 4),
      ext_table_size = Short(data, at + 8);
  // An entry that ends after its standard part also leaves here, because Short gives -2 past the
  // end.
  if (ext_booleans < 0 || ext_numbers < 0 || ext_strings < 0 || ext_table_size < 0) return;
  at += 10 + static_cast<size_t>(ext_booleans);
  at += at % 2;
  at += static_cast<size_t>(ext_numbers) * number_size;
  size_t value_offsets = at;
  size_t name_offsets = value_offsets + static_cast<size_t>(ext_strings) * 2;
  // Names are listed for booleans, then numbers, then strings: with 1 boolean and 2 numbers, the
  // first string's name has index 3.
  size_t ext_table = name_offsets + static_cast<size_t>(ext_booleans + ext_numbers + ext_strings) * 2;
  if (ext_table + static_cast<size_t>(ext_table_size) > data.size()) return;
  std::string_view ext = data.substr(ext_table, static_cast<size_t>(ext_table_size));
  // The names follow the last string value.
  size_t names_start = 0;
  for (int i = 0; i < ext_strings; ++i) {
    int offset = Short(data, value_offsets + static_cast<size_t>(i) * 2);
    // Values "ab" at 0 and "c" at 3 end at 3 and 5, so the names start at 5. An offset outside the
    // table, or a value without its NUL, pushes the start past the table's end, and the whole
    // section is dropped below.
    if (offset >= 0) names_start = std::max(names_start, static_cast<size_t>(offset) + CString(ext, offset).size() + 1);
  }
  if (names_start > ext.size()) return;
  std::string_view ext_names = ext.substr(names_start);
  for (int i = 0; i < ext_strings; ++i) {
    // An offset below 0 is a string the entry does not have (-1) or
    // cancels (-2, "name@"): absent, not empty.
    int offset = Short(data, value_offsets + static_cast<size_t>(i) * 2);
    if (offset < 0) continue;
    std::string_view value = CString(ext, offset);
    int name_index = ext_booleans + ext_numbers + i;
    std::string_view name = CString(ext_names, Short(data, name_offsets + static_cast<size_t>(name_index) * 2));
    extended_.push_back(Extended{std::string(name), std::string(value)});
  }
}

// The bytes live only for this call, which is enough because Parse copies what it keeps. Empty
// bytes fail the magic test and give an entry that is not valid.
TerminfoEntry TerminfoEntry::Load(std::string_view name) { return Parse(ReadTerminfoEntry(name)); }

bool TerminfoEntry::Has(Flag flag) const {
  size_t i = static_cast<size_t>(flag);
  return i < flags_.size() && flags_[i];
}

int TerminfoEntry::Get(Number number) const {
  size_t i = static_cast<size_t>(number);
  // A stored negative number, whether -1 or -2, is reported as -1 like an index past the end.
  return i < numbers_.size() && numbers_[i] >= 0 ? numbers_[i] : -1;
}

std::string_view TerminfoEntry::String(int number) const {
  if (number < 0 || static_cast<size_t>(number) >= strings_.size()) return {};
  // The view points into this entry's own string, so it must not outlive the entry.
  return strings_[static_cast<size_t>(number)];
}

}  // namespace con
