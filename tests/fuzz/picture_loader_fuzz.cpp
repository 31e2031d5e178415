// The picture loader on arbitrary bytes: no crash, no leak, and exactly the
// cells an independent reading of the same bytes gives (rows split at LF,
// CR LF or a lone CR, the file cut at Ctrl-Z, at most 255 cells a row).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "game/frame.h"

namespace {

using Cells = std::vector<std::tuple<int, int, uint8_t>>;

Cells ReadIndependently(const uint8_t* data, size_t size) {
  Cells cells;
  size_t end = 0;
  while (end < size && data[end] != 26) ++end;
  int row = 0;
  for (size_t at = 0; at < end; ++row) {
    for (int column = 0; at < end && data[at] != '\n' && data[at] != '\r'; ++at, ++column)
      if (column < 255) cells.emplace_back(column, row, data[at]);
    if (at < end) at += data[at] == '\r' && at + 1 < end && data[at + 1] == '\n' ? 2 : 1;
  }
  return cells;
}

void Expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "picture loader: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return -1;  // more rows than a 16-bit row number counts
  int fd = memfd_create("picture", 0);
  if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  std::string path = "/proc/self/fd/" + std::to_string(fd);

  TFrame frame{};
  frame.LoadFromFile(rt::ShortString(path));
  close(fd);

  Cells loaded;
  int width = 0, height = 0;
  for (const TPosedChar& cell : frame.Image) {
    loaded.emplace_back(cell.X.Value(), cell.Y.Value(), static_cast<uint8_t>(cell.C));
    width = std::max(width, cell.X.Value() + 1);
    height = std::max(height, static_cast<int>(cell.Y.Value()));
  }
  Expect(loaded == ReadIndependently(data, size), "cells differ from the bytes");
  Expect(frame.Width.Value() == width, "Width is not the longest row");
  Expect(frame.Height.Value() == height, "Height is not the last row with a cell");
  frame.Image.Release();
  return 0;
}
