// Saved progress when the disk, the permissions or the stored values fail: a file that merely
// cannot be opened or read is never taken for damage, and a value the store cannot use is
// reported and kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

// Values a store of ours never writes under an integer key: reported with what they hold, read
// as the default, and kept in the file when the key is written again.
TEST_F(PrefsFailureTest, AnIntegerItCannotReadIsReportedAndKept) {
  struct Case {
    const char* stored;  // SQL value
    const char* shown;   // how the message shows it
  };
  const Case cases[] = {
      {"5000000000", "holds 5000000000, which is not a 32-bit integer"},
      {"12.5", "holds 12.5 (a float)"},
      {"125.0", "holds 125 (a float)"},
      {"'12'", "holds \"12\" (a text)"},
      {"x'0c00'", "holds 2 bytes of binary data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerPrefs::SetInt("Trailweave_Coins", 1);
    PlayerPrefs::Close();
    Sql(std::string("UPDATE prefs SET value = ") + c.stored + " WHERE key = 'Trailweave_Coins'");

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
                    c.stored),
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
