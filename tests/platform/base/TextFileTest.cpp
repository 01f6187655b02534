#include "platform/base/TextFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/ScratchFolder.h"

namespace tw {
namespace {

using test::ScratchFolder;

// What a path may turn out to be: each is read, or refused at once with the reason.
TEST(TextFile, ReadsRegularFilesWithinTheLimitAndRefusesEverythingElse) {
  ScratchFolder folder;
  ScratchFolder::Write(folder.File("ten.txt"), "0123456789");
  ScratchFolder::Write(folder.File("eleven.txt"), "0123456789A");
  ScratchFolder::Write(folder.File("empty.txt"), "");
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);  // no writer: a plain read waits for ever
  struct Case {
    std::string path;
    TextFileError error;
    std::string message;  // after the path
  };
  const Case cases[] = {
      {folder.File("ten.txt"), TextFileError::None, ""},
      {folder.File("empty.txt"), TextFileError::None, ""},
      {folder.File("eleven.txt"), TextFileError::TooLarge, " is larger than 10 bytes"},
      {folder.File("missing.txt"), TextFileError::Missing, " does not exist"},
      {folder.Path(), TextFileError::NotAFile, " is a folder, not a file"},
      {folder.File("fifo"), TextFileError::NotAFile, " is not a regular file (a device or a pipe)"},
      {"/dev/zero", TextFileError::NotAFile, " is not a regular file (a device or a pipe)"},  // reads for ever
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TextFileError error = TextFileError::Unreadable;
    std::string message;
    auto text = ReadTextFile(c.path, 10, &error, &message);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(text.has_value(), c.error == TextFileError::None);
    if (text) {
      EXPECT_EQ(*text, ScratchFolder::Read(c.path));
    } else {
      EXPECT_EQ(message, c.path + c.message);
    }
  }
}

}  // namespace
}  // namespace tw
