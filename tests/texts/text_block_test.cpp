/*
 * Checks the block that is read from a file's end: three zero-ended texts followed by four bytes
 * naming where the block starts. One table of files drives two tests. In the first, FindTextBlock
 * on the whole file must give the expected start or nullopt. In the second, CandidateBlockStart
 * followed by ThreeTextsCheck, fed in pieces of 1, 2 or 3 bytes, must reach the same verdict. A
 * last test pins the bytes EncodeTextBlock writes.
 */
#include "tools/stamp/text_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/texts/temp_folder.h"

namespace prank {
namespace {

using namespace std::string_literals;
using testing::OffsetBytes;

struct BlockCase {
  const char* name;
  std::string file;
  // The offset FindTextBlock must return, or nullopt when the file holds no well-formed block.
  std::optional<std::int64_t> start;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << c.name;
}

// With "IMG" before it, a block of a, b and c spans bytes 3 to 8 and its four offset bytes fill 9
// to 12, so the file is 13 bytes and its start is 3. An offset of 5 would land on b and leave only
// two texts.
const std::vector<BlockCase> kBlockCases = {
    {"ThreeTexts", "IMG" + "a\0b\0c\0"s + OffsetBytes(3), 3},
    {"ThreeEmptyTexts", "IMG" + "\0\0\0"s + OffsetBytes(3), 3},
    {"AnyByteButZero", "IMG" + "\x80\xFF\0\x01\r\n\0\xC4\xE3\0"s + OffsetBytes(3), 3},
    {"WholeFileIsABlock", "a\0b\0c\0"s + OffsetBytes(0), 0},
    {"NoRoomForThreeTexts", "IMG" + "\0\0"s + OffsetBytes(3), std::nullopt},
    {"TwoTexts", "IMG" + "a\0b\0"s + OffsetBytes(3), std::nullopt},
    {"FourTexts", "IMG" + "a\0b\0c\0d\0"s + OffsetBytes(3), std::nullopt},
    {"ByteAfterTheThirdText", "IMG" + "a\0b\0c\0x"s + OffsetBytes(3), std::nullopt},
    {"ThirdTextUnended", "IMG" + "a\0b\0c"s + OffsetBytes(3), std::nullopt},
    {"NegativeOffset", "IMG" + "a\0b\0c\0"s + OffsetBytes(0xFFFFFFFD), std::nullopt},
    {"OffsetPastTheEnd", "IMG" + "a\0b\0c\0"s + OffsetBytes(100), std::nullopt},
    {"OffsetInsideTheTexts", "IMG" + "a\0b\0c\0"s + OffsetBytes(5), std::nullopt},
    // An unstamped executable whose last four bytes are zero names offset 0.
    {"UnstampedExecutable", "MZ\x90\0\x03\0\0\0\x04\0\0\0\xFF\xFF\0\0\0\0\0\0"s, std::nullopt},
    {"ShorterThanABlock", "\0\0\0"s + OffsetBytes(0).substr(0, 3), std::nullopt},
    {"Empty", "", std::nullopt},
};

class BlockTable : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockTable, FindsOnlyAWellFormedBlock) {
  const BlockCase& c = GetParam();
  EXPECT_EQ(FindTextBlock(c.file), c.start);
}

// The tool checks a block in pieces as it reads; where the pieces break must not matter.
TEST_P(BlockTable, CheckingInPiecesAgreesWithTheWhole) {
  const BlockCase& c = GetParam();
  // Without four bytes there is no offset to read, and CandidateBlockStart takes the last four as
  // a fixed-size span.
  if (c.file.size() < 4) return;
  const std::optional<std::int64_t> start =
      CandidateBlockStart(static_cast<std::int64_t>(c.file.size()),
                          std::span<const char, 4>(c.file.data() + c.file.size() - 4, 4));
  // A file rejected from its size and offset alone must also be rejected when read whole.
  if (!start) {
    EXPECT_EQ(c.start, std::nullopt);
    return;
  }
  // The texts run from the start up to the four offset bytes, six bytes for ThreeTexts.
  const std::string texts = c.file.substr(static_cast<std::size_t>(*start),
                                          c.file.size() - 4 - static_cast<std::size_t>(*start));
  for (std::size_t piece = 1; piece <= 3; ++piece) {
    ThreeTextsCheck check;
    // substr shortens the last piece, so eight bytes in pieces of 3 are fed as 3, 3 and 2.
    for (std::size_t at = 0; at < texts.size(); at += piece) {
      check.Feed(std::string_view(texts).substr(at, piece));
    }
    EXPECT_EQ(check.Complete(), c.start.has_value()) << "pieces of " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BlockTable, ::testing::ValuesIn(kBlockCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(EncodeTextBlock, WritesTextsZerosAndTheOffset) {
  // 745'472 is 0x000B6000, written low byte first as 00 60 0B 00 after T, the two-byte text and
  // the empty text, each ended by a zero.
  EXPECT_EQ(EncodeTextBlock({"T", "\xC4\xE3", ""}, 745'472), "T\0\xC4\xE3\0\0\x00\x60\x0B\x00"s);
}

}  // namespace
}  // namespace prank
