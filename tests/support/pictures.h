// The game's own pictures, copied into a test's folder.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_files.h"

inline void CopyPictures(const std::string& data_dir, const TempFolder& folder) {
  for (const char* name : {"player_up.txt", "enemy.txt"}) {
    std::ifstream picture(data_dir + "/" + name, std::ios::binary);
    std::stringstream content;
    content << picture.rdbuf();
    folder.Write(name, content.str());
  }
}
