// The game as people install it: under a temporary root with DESTDIR, and
// as a Debian package unpacked with dpkg. The launcher plays from any
// folder, passes a report and its status through, and what the package
// holds is what the install puts in place.
#include <gtest/gtest.h>
#include <termios.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/addr2line.h"
#include "tests/support/pty_terminal.h"
#include "tests/support/temp_files.h"
#include "tests/support/terminal_checks.h"

namespace {

namespace fs = std::filesystem;

const std::string Build = BUILD_DIR, Cmake = CMAKE_COMMAND, Cpack = CPACK_COMMAND, Uninstall = UNINSTALL_SCRIPT;

// What an install puts under its prefix.
const std::vector<std::string> Installed = {
    "games/starfall",
    "lib/starfall/game",
    "share/doc/starfall/changelog.gz",
    "share/doc/starfall/copyright",
    "share/games/starfall/enemy.txt",
    "share/games/starfall/player_up.txt",
    "share/lintian/overrides/starfall",
    "share/man/man6/starfall.6.gz",
};

// The files and links below `folder`, relative to it, sorted.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

// Started from the root folder, as from anywhere: the game's field, then
// Escape ends it with 0 and the terminal as it was.
void PlaysFromAnywhere(const std::string& launcher) {
  PtyTerminal term(80, 45);
  termios before = term.Modes();
  term.Start(launcher, {}, "/");
  ASSERT_TRUE(term.WaitForText("10")) << term.Screen();
  EXPECT_EQ(term.Row(0).substr(0, 3), "10 ");
  term.Type("\x1b");
  EXPECT_EQ(term.WaitForExit(), 0);
  ExpectModesRestored(before, term.Modes());
}

// Without a readable picture the report and 217 come through the launcher.
void ReportsThroughTheLauncher(const std::string& launcher, const fs::path& pictures) {
  fs::remove(pictures / "enemy.txt");
  std::string output = CommandOutput("cd / && " + launcher + " </dev/null; echo status $?");
  EXPECT_NE(output.find("EInOutError : File not found"), std::string::npos) << output;
  EXPECT_NE(output.find("status 217"), std::string::npos) << output;
}

TEST(Install, TheLauncherPlaysAndAnUninstallLeavesNothing) {
  TempFolder root;
  std::string output = CommandOutput("DESTDIR=" + root.Path() + " " + Cmake + " --install " + Build +
                                     " --prefix /usr/local 2>&1; echo status $?");
  ASSERT_NE(output.find("status 0"), std::string::npos) << output;
  fs::path prefix = fs::path(root.Path()) / "usr/local";
  EXPECT_EQ(FilesBelow(prefix), Installed);
  PlaysFromAnywhere((prefix / "games/starfall").string());
  ReportsThroughTheLauncher((prefix / "games/starfall").string(), prefix / "share/games/starfall");

  output = CommandOutput("DESTDIR=" + root.Path() + " " + Cmake + " -DMANIFEST=" + Build +
                         "/install_manifest.txt -DPREFIX=/usr/local -P " + Uninstall + " 2>&1; echo status $?");
  ASSERT_NE(output.find("status 0"), std::string::npos) << output;
  EXPECT_TRUE(FilesBelow(root.Path()).empty()) << "left behind: " << FilesBelow(root.Path()).front();
  for (const char* folder : {"lib/starfall", "share/games/starfall", "share/doc/starfall"})
    EXPECT_FALSE(fs::exists(prefix / folder)) << folder;
}

TEST(Package, TheDebianPackageHoldsTheInstallAndPlaysUnpacked) {
  TempFolder out, root;
  std::string output = CommandOutput(Cpack + " -G DEB -B " + out.Path() + " --config " + Build +
                                     "/CPackConfig.cmake 2>&1; echo status $?");
  ASSERT_NE(output.find("status 0"), std::string::npos) << output;
  std::string deb;
  for (const auto& entry : fs::directory_iterator(out.Path()))
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  ASSERT_FALSE(deb.empty()) << output;
  EXPECT_EQ(fs::path(deb).filename().string().rfind("starfall_", 0), 0u);
  EXPECT_NE(deb.find(std::string("_") + DEB_ARCHITECTURE + ".deb"), std::string::npos);

  // Its files, as dpkg-deb lists them: what an install under /usr puts there.
  std::vector<std::string> listed;
  std::istringstream lines(CommandOutput("dpkg-deb -c " + deb));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == 'd') continue;  // folders
    std::string path = line.substr(line.find("./usr/") + 6);
    listed.push_back(path);
  }
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, Installed);
  EXPECT_NE(CommandOutput("dpkg-deb -f " + deb + " Section").find("games"), std::string::npos);

  output = CommandOutput("dpkg -x " + deb + " " + root.Path() + " 2>&1; echo status $?");
  ASSERT_NE(output.find("status 0"), std::string::npos) << output;
  PlaysFromAnywhere(root.Path() + "/usr/games/starfall");

  // Lintian (Debian's package checker): no errors, no warnings.
  output = CommandOutput("lintian --allow-root " + deb + " 2>&1; echo status $?");
  EXPECT_EQ(output.find("E: "), std::string::npos) << output;
  EXPECT_EQ(output.find("W: "), std::string::npos) << output;
  EXPECT_NE(output.find("status 0"), std::string::npos) << output;
}

}  // namespace
