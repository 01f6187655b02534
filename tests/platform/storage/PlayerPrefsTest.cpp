/*
 * Exercises the PlayerPrefs key-value store on real files in a scratch folder: what survives
 * closing, a killed process and a spoiled file. The store is reached through static calls, so the
 * fixture points it at the test's own folder first and away from it afterwards. Closing stands for
 * a restart, since the next call opens the file again and reads from disk. Tests that watch the
 * log start capturing just before the step they check, so setup is not counted.
 */
#include "platform/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/ScratchFolder.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/storage/RawStore.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::UseFolder(folder.Path()); }
  void TearDown() override { PlayerPrefs::UseFolder(""); }

  // Names in the folder that are not the store itself.
  std::vector<std::string> AsideFiles() const {
    // Full paths, and only of entries whose own name holds ".damaged-"; a leftover journal, for
    // instance, is not listed.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder.Path()))
      if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path().string());
    return out;
  }

  // googletest builds a new fixture for each test and runs TearDown before destroying it, so the
  // store has left this folder by the time the member goes.
  ScratchFolder folder;
};

TEST_F(PlayerPrefsTest, ValuesOfEveryKindSurviveReopening) {
  // The single quote would end an SQL literal if the text were pasted into a statement; it serves
  // below as both a value and a key.
  const std::string tricky = "it's \"quoted\"'); DROP TABLE prefs; --";
  PlayerPrefs::SetInt("Trailweave_Coins", 125);
  PlayerPrefs::SetInt("negative", -7);
  PlayerPrefs::SetFloat("volume", 0.35f);
  PlayerPrefs::SetString("name", tricky);
  PlayerPrefs::SetString("empty", "");
  PlayerPrefs::SetString(tricky, "a key may hold anything");
  PlayerPrefs::SetInt("Trailweave_Level", 3);
  PlayerPrefs::SetInt("Trailweave_Level", 4);  // overwritten
  PlayerPrefs::SetInt("gone", 1);
  PlayerPrefs::DeleteKey("gone");

  PlayerPrefs::Close();  // as a restart sees it

  EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Coins"), 125);
  EXPECT_EQ(PlayerPrefs::GetInt("negative"), -7);
  // 0.35f has no exact binary form, so this holds only if the identical float comes back.
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.35f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), tricky);
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
  EXPECT_EQ(PlayerPrefs::GetString(tricky), "a key may hold anything");
  EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Level"), 4);
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(PlayerPrefs::FilePath(), folder.File("prefs.db"));
}

TEST_F(PlayerPrefsTest, MissingKeysAndOtherKindsGiveTheDefault) {
  PlayerPrefs::SetInt("int", 5);
  PlayerPrefs::SetFloat("float", 1.5f);
  PlayerPrefs::SetString("text", "x");
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);
  // Kinds are not converted: the stored 1.5 reads as the default 9, not as 1.
  EXPECT_EQ(PlayerPrefs::GetInt("float", 9), 9);
  EXPECT_EQ(PlayerPrefs::GetInt("text", 9), 9);
  EXPECT_EQ(PlayerPrefs::GetFloat("int", 2.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
  EXPECT_FALSE(PlayerPrefs::HasKey("Int"));  // keys are case-sensitive

  PlayerPrefs::DeleteAll();
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::HasKey("int"));
  EXPECT_FALSE(PlayerPrefs::HasKey("text"));
}

TEST_F(PlayerPrefsTest, FollowsTheDataFolderUnlessPointedElsewhere) {
  ScratchFolder other;
  // The data path is shared by the whole process, so it is put back at the end.
  std::string before = Application::DataPath();
  PlayerPrefs::UseFolder("");
  Application::SetDataPath(other.Path());
  PlayerPrefs::SetInt("where", 1);
  EXPECT_TRUE(fs::exists(other.File("prefs.db")));

  PlayerPrefs::UseFolder(folder.Path());
  EXPECT_FALSE(PlayerPrefs::HasKey("where"));
  PlayerPrefs::UseFolder("");
  EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
  Application::SetDataPath(before);
}

// A child writes keys one after another and reports each write once the call has returned;
// killed without warning, it must leave a store holding every reported value.
TEST_F(PlayerPrefsTest, KilledWriterKeepsEveryCommittedValue) {
  // An SQLite connection must not be carried across fork, so parent and child each open their own
  // afterwards.
  PlayerPrefs::Close();
  int pipeFd[2];
  ASSERT_EQ(pipe(pipeFd), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFd[0]);
    for (int i = 0;; ++i) {
      PlayerPrefs::SetInt("k" + std::to_string(i), i * 3);
      // Both writes come before the report, so a reported i means that key i and "last" were both
      // saved.
      PlayerPrefs::SetString("last", std::to_string(i));
      if (write(pipeFd[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // While the parent holds a write end, the pipe never reaches end of file, and the draining loop
  // after the kill would block forever.
  close(pipeFd[1]);
  int committed = -1;
  // At most 2000 polls of 100 ms, about 200 seconds, so a stuck child fails the test instead of
  // hanging it.
  for (int rounds = 0; rounds < 2000 && committed < 150; ++rounds) {
    pollfd p{pipeFd[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    int i;
    if (read(pipeFd[0], &i, sizeof i) == sizeof i) committed = i;
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Reports sent before the kill but not yet read count as committed too.
  int i;
  while (read(pipeFd[0], &i, sizeof i) == sizeof i) committed = i;
  close(pipeFd[0]);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(committed, 150);

  LogCapture log;
  for (int k = 0; k <= committed; ++k) ASSERT_EQ(PlayerPrefs::GetInt("k" + std::to_string(k), -1), k * 3) << k;
  // May exceed committed: a child killed after saving "last" as 151 but before reporting it leaves
  // committed at 150.
  int last = std::stoi(PlayerPrefs::GetString("last", "-1"));
  EXPECT_GE(last, committed);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  PlayerPrefs::SetInt("after", 1);  // the store is still writable
  EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
}

TEST_F(PlayerPrefsTest, DamagedFileIsMovedAsideAndProgressStartsEmpty) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
  };
  // Each case starts from a real store of a few pages and spoils it.
  const Case cases[] = {
      {"garbage", [](const std::string& p) { ScratchFolder::Write(p, std::string(5000, '\x5a') + "not a database"); }},
      {"cut short", [](const std::string& p) { ScratchFolder::Write(p, ScratchFolder::Read(p).substr(0, 8192)); }},
      // Set aside whole: the store's table is not made in it.
      {"another program's database",
       [](const std::string& p) {
         fs::remove(p);
         test::RunSql(p, "CREATE TABLE songs (title TEXT); INSERT INTO songs VALUES ('a')");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A file set aside by the previous case would otherwise be counted again below.
    for (const auto& e : fs::directory_iterator(folder.Path())) fs::remove_all(e.path());
    const std::string path = folder.File("prefs.db");
    // 200 values of 100 characters make 20000 bytes, enough to pass the 16384 checked below, so
    // cutting to 8192 loses over half the file.
    for (int k = 0; k < 200; ++k) PlayerPrefs::SetString("filler" + std::to_string(k), std::string(100, 'f'));
    PlayerPrefs::Close();
    ASSERT_GT(fs::file_size(path), 16384u);
    c.make(path);
    const bool wasFile = fs::is_regular_file(path);
    const std::string damaged = wasFile ? ScratchFolder::Read(path) : "";

    LogCapture log;
    // This first read opens the spoiled file and sets off the move.
    EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Coins", -1), -1);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasPart("The saved progress file " + path + " is damaged or unreadable"));
    EXPECT_TRUE(log.HasPart("started with empty progress"));

    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.HasPart("moved it to " + aside[0]));
    if (wasFile) {
      EXPECT_EQ(ScratchFolder::Read(aside[0]), damaged);  // kept as it was, for rescue
    }

    PlayerPrefs::SetInt("Trailweave_Coins", 10);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Coins"), 10);
    EXPECT_EQ(PlayerPrefs::FilePath(), path);
    // The read above reopened the store; it must be closed before the next case deletes its file.
    PlayerPrefs::Close();
  }
}

TEST_F(PlayerPrefsTest, EmptyFileIsAnEmptyStoreNotADamagedOne) {
  PlayerPrefs::Close();
  // SQLite takes a zero-byte file as a valid database without tables.
  ScratchFolder::Write(folder.File("prefs.db"), "");
  LogCapture log;
  PlayerPrefs::SetInt("a", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(AsideFiles().empty());
}

}  // namespace
}  // namespace tw
