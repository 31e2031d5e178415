// A text file's lines as the picture loader reads them, with the I/O
// result checked after opening and closing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/guards.h"
#include "runtime/text_file.h"

inline std::vector<std::string> ReadLines(const std::string& path) {
  using namespace rt;
  std::vector<std::string> lines;
  TextFile file;
  ShortString line;
  Assign(file, ShortString(path));
  Reset(file);
  EXPECT_EQ(InOutRes, 0);
  while (!Eof(file)) {
    Read(file, line);
    ReadLn(file);
    lines.emplace_back(line.View());
  }
  Close(file);
  EXPECT_EQ(InOutRes, 0);
  return lines;
}
