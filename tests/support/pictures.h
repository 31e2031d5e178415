// The game's own pictures, copied into a test's folder.
#pragma once

#include <string>

#include "tests/support/temp_files.h"

inline void CopyPictures(const std::string& data_dir, const TempFolder& folder) {
  for (const char* name : {"player_up.txt", "enemy.txt"}) {
    folder.Write(name, ReadWholeFile(data_dir + "/" + name));
  }
}
