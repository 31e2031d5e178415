// The unhandled-exception report as a pattern: the raise address twice,
// the class and message, `callers` caller lines, an empty line; every line
// ended by CR LF and every address eight upper-case hexadecimal digits.
#pragma once

#include <regex>
#include <string>

inline std::regex ReportPattern(const std::string& class_and_message, const std::string& callers) {
  return std::regex("An unhandled exception occurred at \\$([0-9A-F]{8}) :\r\n" + class_and_message +
                    "\r\n  \\$\\1\r\n(  \\$[0-9A-F]{8}\r\n){" + callers + "}\r\n");
}

inline std::regex ReportOf(const std::string& class_and_message, int callers) {
  return ReportPattern(class_and_message, std::to_string(callers));
}

// The same with `callers` caller lines or more.
inline std::regex ReportOfAtLeast(const std::string& class_and_message, int callers) {
  return ReportPattern(class_and_message, std::to_string(callers) + ",");
}
