#include "platform/base/OutputFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/OutputTraps.h"
#include "platform/ScratchFolder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::GuardedFifo;
using test::ScratchFolder;

/// Names in `folder` that start with a dot: part-written files left behind.
int PartFiles(const std::string& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder)) n += e.path().filename().string()[0] == '.';
  return n;
}

// What an output may find at its path: neither a write nor a replace waits on it or writes into
// it, and each says why.
TEST(OutputFile, RefusesAtOnceWhatIsNoRegularFile) {
  ScratchFolder folder;
  GuardedFifo fifo(folder.File("fifo"));  // no reader: a plain open for writing waits for ever
  ASSERT_TRUE(fifo.Made());
  fs::create_directory(folder.File("folder"));
  const std::string device = test::FullDevice(folder.File("full"));
  fs::create_symlink(device, folder.File("to-device"));
  fs::create_symlink(folder.File("fifo"), folder.File("to-fifo"));
  struct Case {
    std::string path, why;
  };
  const Case cases[] = {
      {folder.File("fifo"), "is not a regular file (a device or a pipe)"},
      {folder.File("to-fifo"), "is not a regular file (a device or a pipe)"},
      {folder.File("folder"), "is a folder, not a file"},
      {device, "is not a regular file (a device or a pipe)"},
      {folder.File("to-device"), "is not a regular file (a device or a pipe)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    EXPECT_FALSE(OutputFile::Append(c.path, "line\n", why));
    EXPECT_EQ(why, c.why);
    why.clear();
    EXPECT_FALSE(OutputFile::Replace(c.path, "picture", why));
    EXPECT_EQ(why, c.why);
  }
  EXPECT_FALSE(fifo.Unblocked());
  EXPECT_TRUE(fs::is_fifo(folder.File("fifo")));
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_EQ(PartFiles(folder.Path()), 0);
}

TEST(OutputFile, AppendsAndReplacesRegularFiles) {
  ScratchFolder folder;
  const std::string log = folder.File("events.jsonl");
  std::string why;
  ASSERT_TRUE(OutputFile::Append(log, "one\n", why)) << why;
  ASSERT_TRUE(OutputFile::Append(log, "two\n", why)) << why;
  EXPECT_EQ(ScratchFolder::Read(log), "one\ntwo\n");

  const std::string picture = folder.File("picture.png");
  ScratchFolder::Write(picture, "an older and longer picture");
  ::chmod(picture.c_str(), 0640);
  ASSERT_TRUE(OutputFile::Replace(picture, "new", why)) << why;
  EXPECT_EQ(ScratchFolder::Read(picture), "new");
  EXPECT_EQ(fs::status(picture).permissions(), fs::perms(0640));
  EXPECT_EQ(PartFiles(folder.Path()), 0);

  // A link is written through to the file it leads to, or refused when that is asked for.
  fs::create_symlink("target.png", folder.File("link.png"));
  ASSERT_TRUE(OutputFile::Replace(folder.File("link.png"), "through", why)) << why;
  EXPECT_TRUE(fs::is_symlink(folder.File("link.png")));
  EXPECT_EQ(ScratchFolder::Read(folder.File("target.png")), "through");
  EXPECT_FALSE(OutputFile::Replace(folder.File("link.png"), "refused", why, {.followFinalLink = false}));
  EXPECT_EQ(why, "is a link, not a file");
  EXPECT_EQ(ScratchFolder::Read(folder.File("target.png")), "through");

  // Folders are made only when asked for.
  EXPECT_FALSE(OutputFile::Replace(folder.File("a/b/c.png"), "x", why));
  EXPECT_FALSE(fs::exists(folder.File("a")));
  ASSERT_TRUE(OutputFile::Replace(folder.File("a/b/c.png"), "x", why, {.makeFolder = true})) << why;
  EXPECT_EQ(ScratchFolder::Read(folder.File("a/b/c.png")), "x");
}

// A disk that fills during a write: the file replaced keeps its old bytes, the log keeps whole
// lines, and nothing part-written is left beside them.
TEST(OutputFile, AFullDiskKeepsWhatWasThere) {
  ScratchFolder folder;
  const std::string picture = folder.File("picture.png");
  const std::string log = folder.File("events.jsonl");
  ScratchFolder::Write(picture, "the old picture");
  ScratchFolder::Write(log, "an old line\n");
  const std::string big(4096, 'x');
  std::string pictureWhy, logWhy;
  bool replaced = true, appended = true;
  {
    FileSizeLimit full(1024);
    ASSERT_TRUE(full.Set());
    replaced = OutputFile::Replace(picture, big, pictureWhy);
    appended = OutputFile::Append(log, big, logWhy);
  }
  EXPECT_FALSE(replaced);
  EXPECT_EQ(pictureWhy, "cannot be written (File too large)");
  EXPECT_EQ(ScratchFolder::Read(picture), "the old picture");
  EXPECT_FALSE(appended);
  EXPECT_EQ(logWhy, "cannot be written (File too large)");
  EXPECT_EQ(ScratchFolder::Read(log), "an old line\n");
  EXPECT_EQ(PartFiles(folder.Path()), 0);
}

}  // namespace
}  // namespace tw
