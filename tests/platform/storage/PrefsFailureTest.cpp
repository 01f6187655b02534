// Saved progress when the disk, the permissions, the lock or the stored values fail: a file that
// merely cannot be opened or read is never taken for damage, a save the file does not take writes
// nothing and waits in memory, and a value the store cannot use is reported and kept.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/KilledWriter.h"
#include "platform/ScratchFolder.h"
#include "platform/base/Log.h"
#include "platform/storage/FailingFileSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/RawStore.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::FailingFileSystem;
using test::ScratchFolder;
using Fault = FailingFileSystem::Fault;

class PrefsFailureTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::UseFolder(folder.Path()); }
  void TearDown() override { PlayerPrefs::UseFolder(""); }

  std::string Path() const { return folder.File("prefs.db"); }
  int EntriesInFolder() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.Path())) ++n;
    return n;
  }
  void Sql(const std::string& sql) { ASSERT_EQ(test::RunSql(Path(), sql), ""); }
  int64_t Count(const std::string& query) { return test::QueryInt(Path(), query); }

  // A win's three values, as the file holds them behind the store's back (-1: missing).
  using Win = std::array<int64_t, 3>;
  Win InFile() {
    Win out{};
    const char* keys[] = {"Trailweave_Coins", "Trailweave_Doamonds", "Trailweave_Level"};
    for (int k = 0; k < 3; ++k) out[k] = Count(std::string("SELECT value FROM prefs WHERE key = '") + keys[k] + "'");
    return out;
  }
  Win InStore() {
    return {PlayerPrefs::GetInt("Trailweave_Coins", -1), PlayerPrefs::GetInt("Trailweave_Doamonds", -1),
            PlayerPrefs::GetInt("Trailweave_Level", -1)};
  }
  // Saves a win as the level finish does.
  static bool SaveWin(const Win& w) {
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt("Trailweave_Coins", static_cast<int>(w[0]));
    PlayerPrefs::SetInt("Trailweave_Doamonds", static_cast<int>(w[1]));
    PlayerPrefs::SetInt("Trailweave_Level", static_cast<int>(w[2]));
    return t.Commit();
  }
  static constexpr Win kBefore{500, 3, 7}, kWon{525, 4, 8};
  static constexpr const char* kWinKeys = "\"Trailweave_Coins\", \"Trailweave_Doamonds\" and \"Trailweave_Level\"";

  ScratchFolder folder;
};

// Healthy progress behind a file that cannot be opened or read: reported, left byte for byte
// as it was, nothing set aside, and there again once the fault is gone.
TEST_F(PrefsFailureTest, AFileThatCannotBeOpenedOrReadIsKeptAsItIs) {
  struct Case {
    const char* name;
    Fault fault;
    bool faultAfterOpening;  // the read error strikes a store that is already open
  };
  const Case cases[] = {
      {"cannot be opened (no read permission)", Fault::CannotOpen, false},
      {"read error (EIO) at opening", Fault::ReadError, false},
      {"read error (EIO) while playing", Fault::ReadError, true},
      {"no write permission", Fault::ReadOnly, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteAll();
    for (int k = 0; k < 50; ++k) PlayerPrefs::SetString("filler" + std::to_string(k), std::string(100, 'f'));
    PlayerPrefs::SetInt("Trailweave_Coins", 125);
    PlayerPrefs::SetInt("Trailweave_Level", 9);
    PlayerPrefs::Close();
    const std::string healthy = ScratchFolder::Read(Path());
    const int entries = EntriesInFolder();

    {
      FailingFileSystem disk("prefs.db");
      LogCapture log;
      if (c.faultAfterOpening) {
        EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Level"), 9);
        PlayerPrefs::SetInt("Trailweave_Level", 9);  // a write ends the read transaction
      }
      disk.Set(c.fault);
      const int coins = PlayerPrefs::GetInt("Trailweave_Coins", -1);
      // The run goes on and saves what it wins, somewhere other than the file.
      PlayerPrefs::SetInt("Trailweave_Coins", 3);
      PlayerPrefs::SetInt("Trailweave_Level", 1);
      if (c.fault == Fault::ReadOnly) {
        EXPECT_EQ(coins, 125);  // readable, so read
        EXPECT_TRUE(log.HasPart("Cannot save \"Trailweave_Coins\" in the saved progress"));
      } else {
        EXPECT_EQ(coins, -1);
        EXPECT_TRUE(log.HasPart("the file is left as it is, and progress of this run is kept in memory only"));
        EXPECT_TRUE(log.HasPart(Path()));
        EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Coins"), 3);
      }
      EXPECT_FALSE(log.HasPart("damaged"));
      PlayerPrefs::Close();
    }
    EXPECT_EQ(ScratchFolder::Read(Path()), healthy);
    EXPECT_EQ(EntriesInFolder(), entries);
    EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Coins"), 125);
    EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Level"), 9);
  }
}

TEST_F(PrefsFailureTest, AFolderInPlaceOfTheFileIsLeftAlone) {
  PlayerPrefs::Close();
  fs::create_directories(fs::path(Path()) / "inside");
  LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Coins", -1), -1);
  EXPECT_TRUE(log.HasPart("Cannot open the saved progress file " + Path()));
  EXPECT_TRUE(log.HasPart("the file is left as it is"));
  PlayerPrefs::SetInt("Trailweave_Coins", 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Coins"), 4);
  PlayerPrefs::Close();
  EXPECT_TRUE(fs::is_directory(fs::path(Path()) / "inside"));
  EXPECT_EQ(EntriesInFolder(), 1);
}

// Values a store of ours never writes under an integer key: reported with what they hold (and
// what their kind column says, when the two disagree), read as the default, and kept in the file
// when the key is written again.
TEST_F(PrefsFailureTest, AnIntegerItCannotReadIsReportedAndKept) {
  struct Case {
    const char* stored;  // SQL value
    const char* kind;    // SQL value of the kind column
    const char* shown;   // how the message shows it
  };
  const Case cases[] = {
      {"5000000000", "1", "holds 5000000000, which is not a 32-bit integer; it"},
      {"12.5", "2", "holds 12.5 (a float), which is not a 32-bit integer; it"},
      {"'12'", "3", "holds \"12\" (a text), which is not a 32-bit integer; it"},
      // A kind column that disagrees with its value.
      {"12.5", "1", "holds 12.5 (a float), but its kind column says 1 (an integer); it"},
      {"125.0", "1", "holds 125 (a float), but its kind column says 1 (an integer); it"},
      {"'12'", "1", "holds \"12\" (a text), but its kind column says 1 (an integer); it"},
      {"x'0c00'", "1", "holds 2 bytes of binary data, but its kind column says 1 (an integer); it"},
      {"7", "3", "holds 7, but its kind column says 3 (a text); it"},
      {"7", "9", "holds 7, but its kind column says 9, which is no kind the store writes; it"},
      {"7", "'int'", "holds 7, but its kind column says \"int\" (a text), which is no kind the store writes; it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " of kind " + c.kind);
    PlayerPrefs::SetInt("Trailweave_Coins", 1);
    PlayerPrefs::Close();
    Sql(std::string("UPDATE prefs SET value = ") + c.stored + ", kind = " + c.kind + " WHERE key = 'Trailweave_Coins'");

    LogCapture log;
    EXPECT_TRUE(PlayerPrefs::HasKey("Trailweave_Coins"));
    EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Coins", -1), -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasPart(std::string("Saved progress key \"Trailweave_Coins\" ") + c.shown)) << log.Lines()[0].text;
    EXPECT_TRUE(log.HasPart("it reads as -1, and the value is kept in the table prefs_unreadable of " + Path()));
    EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Coins", -1), -1);  // read twice, kept once

    PlayerPrefs::SetInt("Trailweave_Coins", 7);
    PlayerPrefs::Close();
    EXPECT_EQ(Count(std::string("SELECT count(*) FROM prefs_unreadable WHERE key = 'Trailweave_Coins' AND value IS ") +
                    c.stored + " AND kind IS " + c.kind),
              1);
    EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Coins"), 7);
  }
}

TEST_F(PrefsFailureTest, ATransactionSavesAllOfItsWritesOrNone) {
  PlayerPrefs::SetInt("coins", 1);
  {
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt("coins", 2);
    PlayerPrefs::SetInt("level", 2);
  }  // dropped without Commit
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));

  {
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt("coins", 3);
    PlayerPrefs::SetInt("level", 3);
    EXPECT_TRUE(t.Commit());
  }
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
}

// A win's save on a disk that fails at one write or sync of it, or from one on: the file holds the
// whole earlier progress or the whole win, never a mix; a save that fails says so truly, stays
// readable for the run, and is written once the disk works again.
TEST_F(PrefsFailureTest, ASaveTheDiskFailsIsNeverHalfWritten) {
  FailingFileSystem disk("prefs.db");
  ASSERT_TRUE(SaveWin(kBefore));
  disk.Set(Fault::None);  // counts what one save writes and syncs
  ASSERT_TRUE(SaveWin(kWon));
  const int writes = disk.Writes(), syncs = disk.Syncs();
  ASSERT_GE(writes, 3);
  ASSERT_GE(syncs, 2);

  struct Case {
    std::string name;
    Fault fault;
    int skip, times;
  };
  std::vector<Case> cases;
  for (int n = 0; n < writes; ++n) {
    cases.push_back({"write " + std::to_string(n) + " finds the disk full", Fault::DiskFull, n, 1});
    cases.push_back({"every write from " + std::to_string(n) + " on fails", Fault::WriteError, n, -1});
  }
  for (int n = 0; n < syncs; ++n) cases.push_back({"sync " + std::to_string(n) + " fails", Fault::SyncError, n, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    disk.Set(Fault::None);
    ASSERT_TRUE(SaveWin(kBefore));
    LogCapture log;
    disk.Set(c.fault, c.skip, c.times);
    EXPECT_FALSE(SaveWin(kWon));
    disk.Set(Fault::None);

    EXPECT_EQ(InFile(), kBefore);
    EXPECT_TRUE(log.HasPart(std::string("Cannot save ") + kWinKeys + " in the saved progress file " + Path()));
    EXPECT_TRUE(
        log.HasPart("none of them is written, so the file keeps its earlier values; they are kept in memory "
                    "and written at the next save or at quit"));
    EXPECT_EQ(InStore(), kWon);  // the run goes on with its win
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(InFile(), kWon);
    EXPECT_TRUE(log.HasPart("now holds " + std::string(kWinKeys) + ", kept in memory since an earlier save"));
  }
}

// A save the disk did not take waits in memory; when the file then cannot even be read, the store
// goes on in memory, and what waited is never said to be in a file.
TEST_F(PrefsFailureTest, ASaveThatWaitedIsNeverSaidToBeInAFileOnceTheStoreIsInMemory) {
  FailingFileSystem disk("prefs.db");
  ASSERT_TRUE(SaveWin(kBefore));
  disk.Set(Fault::DiskFull);
  EXPECT_FALSE(SaveWin(kWon));
  disk.Set(Fault::ReadError);
  LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("a key never read", -1), -1);
  ASSERT_TRUE(log.HasPart("progress of this run is kept in memory only"));
  PlayerPrefs::Save();
  EXPECT_EQ(InStore(), kWon);
  EXPECT_FALSE(log.HasPart("now holds")) << "no file holds the win";
  EXPECT_TRUE(log.HasPart(std::string(kWinKeys) + ", which an earlier save could not write, stay in memory"));
  disk.Set(Fault::None);
  PlayerPrefs::Close();
  EXPECT_EQ(InFile(), kBefore);
}

// Another program holds a lock on the file (writing, or in a read that stops a commit): a save
// waits for it once, briefly, and writes nothing; what it could not write is read back from
// memory and goes to the file with the next write once the lock is free.
TEST_F(PrefsFailureTest, ALockedFileHoldsASaveBrieflyAndTakesItLater) {
  for (const bool reading : {false, true}) {
    SCOPED_TRACE(reading ? "a read lock" : "the write lock");
    ASSERT_TRUE(SaveWin(kBefore));
    test::HeldLock other(Path(), reading ? test::HeldLock::Kind::Read : test::HeldLock::Kind::Write);
    ASSERT_TRUE(other.Held());
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SaveWin(kWon));
    // A bound far above the store's short wait, far below the seconds a wait per statement takes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(log.HasPart(std::string("Cannot save ") + kWinKeys + " in the saved progress file " + Path() +
                            " (another program holds the file's lock): none of them is written"));
    PlayerPrefs::SetInt("Trailweave_Coins", 530);  // a later write waits with the save
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(InStore(), (Win{530, 4, 8}));
    other.Release();
    EXPECT_EQ(InFile(), kBefore);

    PlayerPrefs::SetString("name", "x");
    EXPECT_EQ(InFile(), (Win{530, 4, 8}));
    EXPECT_EQ(Count("SELECT count(*) FROM prefs WHERE key = 'name'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
  }

  // Still locked when the store closes, as at quit: the log says what is lost.
  test::HeldLock other(Path());
  LogCapture log;
  PlayerPrefs::SetInt("Trailweave_Level", 9);
  PlayerPrefs::Close();
  EXPECT_TRUE(log.HasPart("Cannot save \"Trailweave_Level\" in the saved progress file " + Path() +
                          " (another program holds the file's lock) before closing it: these values are lost"));
  other.Release();
  EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Level"), 8);
}

// Another program holds the file so that it cannot even be read (an exclusive lock) as the next
// level starts: the level reads, briefly and once, what this run last read or wrote, the store
// keeps the file instead of going on in memory, and the next save goes to the file once it is free.
TEST_F(PrefsFailureTest, AReadTheLockHoldsUpGivesWhatTheRunLastReadOrWrote) {
  ASSERT_TRUE(SaveWin(kBefore));
  PlayerPrefs::SetString("name", "x");
  PlayerPrefs::Close();  // a new run: its first level reads the progress, and its win writes some
  EXPECT_EQ(InStore(), kBefore);
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  PlayerPrefs::SetInt("Trailweave_Coins", 510);

  test::HeldLock other(Path(), test::HeldLock::Kind::Exclusive);
  ASSERT_TRUE(other.Held());
  LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  for (int level = 0; level < 4; ++level) {  // level starts, each reading the progress again
    EXPECT_EQ(InStore(), (Win{510, 3, 7}));
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  }
  // One short wait in all: far below a short wait per read, or the seconds a read waits for a
  // key it has not seen.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_TRUE(log.Has("Cannot read the saved progress file " + Path() +
                      " now (another program holds the file's lock); playing on with the values this run last read "
                      "or wrote"));
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1);

  other.Release();
  EXPECT_EQ(PlayerPrefs::GetString("name"), "x");
  EXPECT_EQ(PlayerPrefs::FilePath(), Path());
  ASSERT_TRUE(SaveWin(kWon));
  EXPECT_EQ(InFile(), kWon);
}

// The file deleted, moved or replaced while the game runs: the save says what happened, and the
// store takes up whatever file is at its path by the next write.
TEST_F(PrefsFailureTest, AFileDeletedMovedOrReplacedWhilePlayingIsSaidSo) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"deleted", [](const std::string& p) { fs::remove(p); }},
      {"moved", [](const std::string& p) { fs::rename(p, p + ".moved"); }},
      {"replaced",
       [](const std::string& p) {
         fs::copy_file(p, p + ".copy");
         fs::rename(p + ".copy", p);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::Close();
    for (const auto& e : fs::directory_iterator(folder.Path())) fs::remove_all(e.path());
    ASSERT_TRUE(SaveWin(kBefore));
    c.make(Path());
    LogCapture log;
    EXPECT_FALSE(SaveWin(kWon));
    EXPECT_TRUE(log.HasPart("(the file was deleted, moved or replaced while the game runs): none of them is written"));
    EXPECT_FALSE(log.HasPart("readonly"));
    EXPECT_EQ(InStore(), kWon);
    PlayerPrefs::Close();  // as at quit
    EXPECT_EQ(InFile(), kWon);
  }
}

// A child saves a win's three values in one transaction again and again and is killed without
// warning, at a different moment each round: the store holds the three values of one and the
// same win, never a mix.
TEST_F(PrefsFailureTest, AKillDuringATransactionNeverLeavesPartOfIt) {
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    PlayerPrefs::Close();
    const test::KilledWriter run = test::KillWhileWriting(round, [](int i) {
      PlayerPrefs::Transaction t;
      PlayerPrefs::SetInt("Trailweave_Coins", i * 10);
      PlayerPrefs::SetInt("Trailweave_Doamonds", i);
      PlayerPrefs::SetInt("Trailweave_Level", i + 1);
      return t.Commit();
    });
    ASSERT_TRUE(run.killed);
    ASSERT_GE(run.done, 3);
    const int committed = run.done;

    LogCapture log;
    const int diamonds = PlayerPrefs::GetInt("Trailweave_Doamonds", -1);
    EXPECT_GE(diamonds, committed);
    EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Coins", -1), diamonds * 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Trailweave_Level", -1), diamonds + 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

}  // namespace
}  // namespace tw
