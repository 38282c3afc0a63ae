// The level file: what it reads, what it writes, and that anything odd means Standard.
#include "files/level_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/file_io.h"
#include "support/temp_dir.h"

namespace vantorn::files {
namespace {

TEST(LevelFile, ReadsItsOneLineAndTakesAnythingElseForStandard) {
  struct Case {
    std::string_view bytes;
    ComputerLevel level;
  };
  for (const Case c :
       {Case{"Master\n", ComputerLevel::Master}, Case{"Master", ComputerLevel::Master},
        Case{" Master \r\nStandard\n", ComputerLevel::Master},
        Case{"Standard\n", ComputerLevel::Standard}, Case{"master\n", ComputerLevel::Standard},
        Case{"Masterful\n", ComputerLevel::Standard}, Case{"\nMaster\n", ComputerLevel::Standard},
        Case{std::string_view("Mas\0ter", 7), ComputerLevel::Standard},
        Case{"", ComputerLevel::Standard}})
    EXPECT_EQ(parseLevel(c.bytes), c.level) << c.bytes;
}

TEST(LevelFile, SavesWholeAndLoadsBack) {
  test_support::TempDir dir;
  const auto path = dir.path() / kLevelFileName;
  EXPECT_EQ(loadLevel(path), ComputerLevel::Standard);  // no file yet
  ASSERT_TRUE(saveLevel(path, ComputerLevel::Master));
  EXPECT_EQ(readFile(path), std::optional<std::string>("Master\n"));
  EXPECT_EQ(loadLevel(path), ComputerLevel::Master);
  ASSERT_TRUE(saveLevel(path, ComputerLevel::Standard));
  EXPECT_EQ(loadLevel(path), ComputerLevel::Standard);
  // Only the file itself is left: the safe write's temporary file is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace vantorn::files
