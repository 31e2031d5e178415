// Many players at once from one installed copy: each game reads the same
// pictures, and none is refused them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/pictures.h"
#include "tests/support/temp_files.h"

namespace {

const std::string Game = GAME_BINARY;
const std::string Data = DATA_DIR;

// A game with no terminal: its input empty, its output (a report) to a
// file. It reads its pictures at once, then plays blind.
pid_t StartGame(const std::string& folder, const std::string& output) {
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY), out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    if (chdir(folder.c_str()) != 0) _exit(126);
    execl(Game.c_str(), Game.c_str(), nullptr);
    _exit(127);
  }
  return pid;
}

// Starts `games` games `at_once` at a time; how many were refused their
// pictures (ended with 217 within `settle_ms`, time enough to start and
// read them).
int Refused(const std::string& folder, int games, int at_once, int settle_ms) {
  TempFolder outputs;
  int refused = 0;
  for (int started = 0; started < games; started += at_once) {
    std::vector<pid_t> round;
    for (int i = 0; i < at_once; ++i)
      round.push_back(StartGame(folder, outputs.Path() + "/" + std::to_string(started + i)));
    usleep(static_cast<useconds_t>(settle_ms) * 1000);
    for (pid_t pid : round) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 217) ++refused;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
  return refused;
}

TEST(ManyPlayers, TwoHundredGamesFortyAtATimeAllPlay) {
  TempFolder folder;
  CopyPictures(Data, folder);
  EXPECT_EQ(Refused(folder.Path(), 200, 40, 500), 0);
}

// A writer holding the picture exclusively still keeps a game out.
TEST(ManyPlayers, APictureAWriterHoldsIsRefused) {
  TempFolder folder;
  CopyPictures(Data, folder);
  int writer = open((folder.Path() + "/enemy.txt").c_str(), O_RDWR);
  ASSERT_EQ(flock(writer, LOCK_EX), 0);
  EXPECT_EQ(Refused(folder.Path(), 1, 1, 3000), 1) << "within 3 s, time enough under an emulator too";
  close(writer);
}

}  // namespace
