/*
 * Picks a codeset from the locale variables by parsing the name's text alone. The first variable
 * with a value decides, and a name that isn't recognised ends as ASCII.
 */
#include "console/terminal/locale_codeset.h"

#include <cstdlib>
#include <string>

namespace con {

Codeset CodesetOfLocale(const char* name) {
  if (name == nullptr) return Codeset::Ascii;
  std::string locale(name);
  size_t dot = locale.find('.');
  if (dot == std::string::npos) return Codeset::Ascii;
  // Upper case, without '-' and '_', up to a modifier ("@euro").
  std::string codeset;
  // "de_DE.ISO-8859-15@euro" becomes "ISO885915".
  for (size_t i = dot + 1; i < locale.size() && locale[i] != '@'; ++i) {
    char c = locale[i];
    if (c == '-' || c == '_') continue;
    codeset.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  if (codeset == "UTF8") return Codeset::Utf8;
  if (codeset == "ISO88591" || codeset == "LATIN1") return Codeset::Latin1;
  if (codeset == "ISO885915" || codeset == "LATIN9") return Codeset::Latin9;
  return Codeset::Ascii;
}

Codeset LocaleCodeset() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty value counts as unset, but "C" in LC_ALL ends the search with ASCII even if LANG
    // names UTF-8.
    if (value != nullptr && value[0] != '\0') return CodesetOfLocale(value);
  }
  return Codeset::Ascii;
}

}  // namespace con
