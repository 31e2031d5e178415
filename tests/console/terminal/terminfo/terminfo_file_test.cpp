// Terminal descriptions from hostile places: whatever TERM and TERMINFO
// name, the reader returns at once with an entry or none, reads no more
// than an entry can be, and never throws.
#include "console/terminal/terminfo/terminfo_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "console/terminal/input/terminal_keys.h"
#include "tests/support/temp_files.h"

namespace con {
namespace {

namespace fs = std::filesystem;

// TERMINFO set for the object's life, HOME and TERMINFO_DIRS cleared.
class TerminfoAt {
 public:
  explicit TerminfoAt(const std::string& folder) {
    Save("TERMINFO", folder.c_str());
    Save("HOME", nullptr);
    Save("TERMINFO_DIRS", nullptr);
  }
  ~TerminfoAt() {
    for (auto& [name, value, had] : saved_)
      if (had)
        setenv(name.c_str(), value.c_str(), 1);
      else
        unsetenv(name.c_str());
  }

 private:
  void Save(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old != nullptr ? old : "", old != nullptr});
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  struct Saved {
    std::string name, value;
    bool had;
  };
  std::vector<Saved> saved_;
};

// An installed entry's bytes, where Debian keeps them.
std::string SystemEntry(const char* name) {
  for (const char* folder : {"/lib/terminfo/", "/usr/share/terminfo/"}) {
    std::string bytes = ReadWholeFile(std::string(folder) + name[0] + "/" + name);
    if (!bytes.empty()) return bytes;
  }
  return "";
}

TEST(TerminfoFile, HostileEntriesAreNoEntry) {
  std::string xterm = SystemEntry("xterm");
  ASSERT_FALSE(xterm.empty()) << "install ncurses-base";
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> make;  // makes the entry "x/hostile"
  } cases[] = {
      {"a directory", [](const fs::path& f) { fs::create_directories(f / "x/hostile"); }},
      {"a directory, hex layout", [](const fs::path& f) { fs::create_directories(f / "78/hostile"); }},
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo((f / "x/hostile").c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f / "x/hostile"); }},
      {"a link to a directory", [](const fs::path& f) { fs::create_directory_symlink("/", f / "x/hostile"); }},
      {"64 MiB",
       [](const fs::path& f) {
         test_files::WriteFile(f / "x/hostile", SystemEntry("xterm"));
         fs::resize_file(f / "x/hostile", 64 << 20);
       }},
      {"unreadable",
       [](const fs::path& f) {
         test_files::WriteFile(f / "x/hostile", SystemEntry("xterm"));
         fs::permissions(f / "x/hostile", fs::perms::none);
         if (getuid() == 0) fs::remove(f / "x/hostile");  // root reads it regardless: make it missing
       }},
      {"truncated",
       [](const fs::path& f) { test_files::WriteFile(f / "x/hostile", SystemEntry("xterm").substr(0, 40)); }},
      {"malformed", [](const fs::path& f) { test_files::WriteFile(f / "x/hostile", std::string(4096, '\xff')); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    fs::create_directories(fs::path(folder.Path()) / "x");
    c.make(folder.Path());
    TerminfoAt terminfo(folder.Path());
    std::string bytes;
    EXPECT_NO_THROW(bytes = ReadTerminfoEntry("hostile"));
    EXPECT_LE(bytes.size(), MaxEntryBytes);
    EXPECT_NO_THROW(EXPECT_TRUE(TerminalKeys::Load("hostile").Entries().empty()));
  }
  // Names that are no entry: a folder, the way up.
  for (const char* name : {".", "..", "", "x/../x", "/usr/share/terminfo/x/xterm"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ReadTerminfoEntry(name).empty());
  }
}

// A hostile entry does not hide a good one further on, and TERMINFO_DIRS
// is searched, an empty element standing for the system's folders.
TEST(TerminfoFile, TheSearchGoesOnPastWhatCannotBeRead) {
  std::string xterm = SystemEntry("xterm");
  ASSERT_FALSE(xterm.empty());
  TempFolder hostile, good;
  fs::create_directories(fs::path(hostile.Path()) / "x/xterm");
  TerminfoAt terminfo(hostile.Path());
  EXPECT_EQ(ReadTerminfoEntry("xterm"), xterm) << "past a directory, in the system's folders";

  fs::create_directories(fs::path(good.Path()) / "7a");
  test_files::WriteFile(fs::path(good.Path()) / "7a/zz-own", xterm);
  setenv("TERMINFO_DIRS", (good.Path() + ":").c_str(), 1);
  EXPECT_EQ(ReadTerminfoEntry("zz-own"), xterm) << "in TERMINFO_DIRS, hex layout";
}

}  // namespace
}  // namespace con
