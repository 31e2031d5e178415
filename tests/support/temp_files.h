// Files and folders for one test, removed when it is done, and a working
// directory that is put back.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test_files {

inline std::filesystem::path UniqueTempPath(const char* prefix) {
  static std::atomic<unsigned> counter{0};
  auto now = std::filesystem::file_time_type::clock::now().time_since_epoch().count();
  return std::filesystem::temp_directory_path() /
         (std::string(prefix) + std::to_string(now) + "_" + std::to_string(counter++));
}

inline void WriteFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace test_files

// The whole of a file's bytes; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A file holding `content`, removed with the object.
class TempFile {
 public:
  explicit TempFile(const std::string& content) : path_(test_files::UniqueTempPath("test_file_")) {
    test_files::WriteFile(path_, content);
  }
  ~TempFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

class TempFolder {
 public:
  TempFolder() : path_(test_files::UniqueTempPath("test_folder_")) { std::filesystem::create_directories(path_); }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  void Write(const std::string& name, const std::string& content) const {
    test_files::WriteFile(path_ / name, content);
  }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Works in `folder` until the object goes, then goes back where it was.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};
