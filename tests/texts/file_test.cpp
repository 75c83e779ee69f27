/*
 * Tests ReadOnlyFile on files that a TempFolder writes. Refused seeks leave the position where it
 * was, and reads come up short only at the end of the file. Positions go past 32 bits, and paths
 * that are missing, folders, FIFOs and devices do not open, with nothing created. An open reader
 * keeps out neither writers nor other readers, and a closed or moved-from object reads as an
 * error. ReadString turns each Read into a string that tests can compare.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/texts/temp_folder.h"

namespace prank {
namespace {

using testing::TempFolder;

// Prefilling with '?' makes any byte that Read did not fill show up. A nullopt from Read becomes
// "<error>", so that a failed read never equals an empty one.
std::string ReadString(ReadOnlyFile& file, std::size_t size) {
  std::string bytes(size, '?');
  const std::optional<std::size_t> got = file.Read(bytes);
  if (!got) return "<error>";
  bytes.resize(*got);
  return bytes;
}

TEST(ReadOnlyFile, SeeksFromEitherEndAndRefusesTargetsBeforeTheStart) {
  TempFolder folder;
  ReadOnlyFile file(folder.Write("f", "0123456789").string());
  ASSERT_TRUE(file.IsOpen());

  // The file holds ten bytes, so -4 from the end lands on 6.
  EXPECT_TRUE(file.Seek(-4, SeekOrigin::End));
  EXPECT_EQ(file.Position(), 6);
  EXPECT_EQ(ReadString(file, 4), "6789");
  EXPECT_EQ(file.Position(), 10);

  // 10 - 11 = -1 lies before the start, so the seek is refused.
  EXPECT_FALSE(file.Seek(-11, SeekOrigin::End));
  EXPECT_EQ(file.Position(), 10) << "a refused seek moved the position";
  EXPECT_TRUE(file.Seek(3, SeekOrigin::Begin));
  EXPECT_FALSE(file.Seek(-1, SeekOrigin::Begin));
  EXPECT_EQ(file.Position(), 3) << "a refused seek moved the position";
  EXPECT_EQ(ReadString(file, 2), "34");

  EXPECT_TRUE(file.Seek(0, SeekOrigin::End));
  EXPECT_EQ(file.Position(), 10);
  // Position 25 lies past the 10 bytes; a Read there returns a count of zero, not nullopt.
  EXPECT_TRUE(file.Seek(25, SeekOrigin::Begin)) << "a target past the end is accepted";
  EXPECT_EQ(file.Position(), 25);
  EXPECT_EQ(ReadString(file, 4), "") << "past the end a read gives nothing, not an error";
  // 10 + 3 = 13: a target past the end counts from End too.
  EXPECT_TRUE(file.Seek(3, SeekOrigin::End));
  EXPECT_EQ(file.Position(), 13);
}

TEST(ReadOnlyFile, ReadsShortOnlyAtTheEnd) {
  TempFolder folder;
  const std::string content(3000, 'x');
  ReadOnlyFile file(folder.Write("f", content).string());
  // 3000 bytes in reads of 2048 give 2048, then 3000 - 2048 = 952, then 0.
  EXPECT_EQ(ReadString(file, 2048).size(), 2048u);
  EXPECT_EQ(ReadString(file, 2048).size(), 952u);
  EXPECT_EQ(ReadString(file, 2048).size(), 0u);
}

TEST(ReadOnlyFile, PositionsBeyondFourGiB) {
  TempFolder folder;
  // kHole is 5 GiB. The file is "head", kHole bytes, then "tail", so its last four bytes start at
  // 4 + kHole.
  constexpr std::int64_t kHole = 5LL << 30;
  ReadOnlyFile file(folder.Write("f", "head", kHole, "tail").string());
  EXPECT_TRUE(file.Seek(-4, SeekOrigin::End));
  EXPECT_EQ(file.Position(), 4 + kHole);
  EXPECT_EQ(ReadString(file, 8), "tail");
  EXPECT_TRUE(file.Seek(kHole + 2, SeekOrigin::Begin));
  // kHole + 2 lies two bytes before "tail", so the read gives two zero bytes from the gap and then
  // "ta".
  EXPECT_EQ(ReadString(file, 4), std::string("\0\0ta", 4));
}

TEST(ReadOnlyFile, OnlyExistingFilesOpenAndNothingIsCreated) {
  TempFolder folder;
  // Both a missing name and the folder itself are tried. The empty Names() afterwards shows that
  // neither was created.
  for (const auto& path : {folder.Path() / "missing", folder.Path()}) {
    ReadOnlyFile file(path.string());
    EXPECT_FALSE(file.IsOpen()) << path;
    EXPECT_FALSE(file.Seek(0, SeekOrigin::Begin));
    EXPECT_EQ(file.Position(), std::nullopt);
    std::array<char, 4> buffer;
    EXPECT_EQ(file.Read(buffer), std::nullopt) << "an unopened file must read as an error";
  }
  EXPECT_EQ(folder.Names().size(), 0u);
}

#ifndef _WIN32
// Nothing but a regular file is read from: a FIFO or a device gives bytes no executable holds. The
// FIFO has a writer here, so that a reader that opened it at all would not block the test.
TEST(ReadOnlyFile, OnlyRegularFilesOpen) {
  TempFolder folder;
  const auto fifo = folder.Path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // O_RDWR with O_NONBLOCK opens the FIFO without waiting for the other end.
  const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  for (const std::string& path : {fifo.string(), std::string("/dev/zero")}) {
    EXPECT_FALSE(ReadOnlyFile(path).IsOpen()) << path;
  }
  ::close(writer);
  // A regular file in the same folder still opens, so the refusals above come from the file's
  // kind.
  EXPECT_TRUE(ReadOnlyFile(folder.Write("f", "x").string()).IsOpen());
}
#endif

TEST(ReadOnlyFile, SharesTheFileWithAWriter) {
  TempFolder folder;
  const auto path = folder.Write("f", "before");
  ReadOnlyFile file(path.string());
  ASSERT_TRUE(file.IsOpen());
  {
    // The file is opened for writing while the reader holds it open. "AFTER!" overwrites the six
    // bytes of "before".
    std::fstream writer(path, std::ios::binary | std::ios::in | std::ios::out);
    ASSERT_TRUE(writer.is_open()) << "the reader kept a writer out";
    writer.write("AFTER!", 6);
  }
  ReadOnlyFile second(path.string());
  EXPECT_TRUE(second.IsOpen()) << "the reader kept another reader out";
  // The reader has not moved from position 0, so it sees the bytes the writer left.
  EXPECT_EQ(ReadString(file, 6), "AFTER!");
}

TEST(ReadOnlyFile, CloseAndMoveLeaveNoUsableHandleBehind) {
  TempFolder folder;
  ReadOnlyFile file(folder.Write("f", "abc").string());
  // The move hands the handle over: the moved-from object is not open, and the new one reads from
  // the start.
  ReadOnlyFile moved(std::move(file));
  EXPECT_FALSE(file.IsOpen());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  EXPECT_EQ(ReadString(moved, 3), "abc");
  moved.Close();
  EXPECT_FALSE(moved.IsOpen());
  // After Close, ReadString gives "<error>" rather than an empty string.
  EXPECT_EQ(ReadString(moved, 3), "<error>");
}

}  // namespace
}  // namespace prank
