/*
 * Finds a terminal's description by trying each folder of a search list in two directory layouts
 * and returns the bytes of the first file that can be read. Folders builds the list afresh from
 * the environment on each call, and ReadBoundedRegularFile decides whether a candidate counts.
 */
#include "console/terminal/terminfo/terminfo_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace con {

namespace {

constexpr const char* SystemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// The folders to look in, in order.
std::vector<std::string> Folders() {
  std::vector<std::string> folders;
  if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0') folders.emplace_back(own);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    folders.push_back(std::string(home) + "/.terminfo");
  if (const char* dirs = std::getenv("TERMINFO_DIRS")) {
    std::string_view list(dirs);
    // "a::b" gives a, the three system folders, then b. A variable that is set but empty counts as
    // one empty folder.
    while (true) {
      size_t colon = list.find(':');
      std::string_view folder = list.substr(0, colon);
      if (folder.empty())
        folders.insert(folders.end(), std::begin(SystemFolders), std::end(SystemFolders));
      else
        folders.emplace_back(folder);
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
  folders.insert(folders.end(), std::begin(SystemFolders), std::end(SystemFolders));
  return folders;
}

// One file's bytes, under the rules above; false when it cannot be read.
bool ReadBoundedRegularFile(const std::string& path, size_t max_bytes, std::string& bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  // The checks are made on the open descriptor, not the path, so they hold for the very file that
  // is read.
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= max_bytes;
  bytes.clear();
  if (ok) {
    // The file may grow while it is read: never more than the cap.
    bytes.resize(max_bytes + 1);
    size_t have = 0;
    while (have < bytes.size()) {
      ssize_t n = read(fd, bytes.data() + have, bytes.size() - have);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      have += static_cast<size_t>(n);
    }
    // The buffer has one byte more than the cap, so a file that grew past it shows up as max_bytes
    // + 1 bytes read and is refused.
    ok = ok && have <= max_bytes;
    bytes.resize(ok ? have : 0);
  }
  close(fd);
  return ok;
}

}  // namespace

std::string ReadTerminfoEntry(std::string_view name) {
  // A name is one path component: no folder, no way up.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") return {};
  char hex[3];
  // The cast keeps a byte above 0x7F to two digits: E9 gives "e9", where a sign-extended value
  // would be cut to "ff" by the buffer.
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  std::string bytes;
  // The first readable file ends the search whatever it holds; its contents are not examined here.
  for (const std::string& folder : Folders())
    for (const std::string& letter : {std::string(1, name[0]), std::string(hex)})
      if (ReadBoundedRegularFile(folder + "/" + letter + "/" + std::string(name), MaxEntryBytes, bytes)) return bytes;
  return {};
}

}  // namespace con
