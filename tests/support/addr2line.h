// Resolving the code addresses of a fatal report, as a person would with
// addr2line, and running a shell command for its output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// The addr2line for the programs' processor (a cross build names its own).
#ifndef ADDR2LINE
#define ADDR2LINE "addr2line"
#endif

// What a shell command writes on its standard output.
inline std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}

// One routine of the chain addr2line gives for an address.
struct CodePlace {
  std::string Routine;
  std::string Line;  // "file.cpp:42", without the folder or a discriminator
};

// `addr2line -f -i` of `address` in `binary`: the routine that holds it
// first, then each routine it is inlined into, outermost last.
inline std::vector<CodePlace> ResolveAddress(const std::string& binary, uint64_t address) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(address));
  std::istringstream lines(CommandOutput(std::string(ADDR2LINE) + " -f -i -e '" + binary + "' " + hex));
  std::vector<CodePlace> chain;
  std::string routine, place;
  while (std::getline(lines, routine) && std::getline(lines, place)) {
    place = place.substr(place.rfind('/') + 1);
    chain.push_back({routine, place.substr(0, place.find(' '))});
  }
  return chain;
}
