#include "texts/appended_texts.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/executable_path.h"
#include "tests/texts/temp_folder.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/file.h"
#endif

namespace prank {
namespace {

using namespace std::string_literals;
using testing::OffsetBytes;
using testing::TempFolder;

using Texts = std::array<std::string, 3>;

Texts ReadAll(const std::string& path) {
  Texts texts;
  ReadAppendedTexts(path, [&](AppendedText which, std::string_view text) {
    texts[static_cast<std::size_t>(which)] = std::string(text);
  });
  return texts;
}

// The file is `head`, then `hole` zero bytes, then `tail`.
struct ReaderCase {
  const char* name;
  std::string head;
  std::int64_t hole;
  std::string tail;
  Texts expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ReaderCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr std::int64_t kImage = 745'472;  // an executable image of realistic size
const std::string kImageOffset = "\x00\x60\x0B\x00"s;
const std::string kMz = "MZ\x90\x00\x03\x00\x00\x00"s;

std::string Repeated(std::size_t length, char first) {
  std::string text(length, ' ');
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(first + i % 26);
  return text;
}

const std::vector<ReaderCase>& ReaderCases() {
  static const std::vector<ReaderCase> cases = {
      {"WellFormedBlock",
       "IMAGE",
       0,
       "Title\0Body\0Sig\0"s + OffsetBytes(5),
       {"Title", "Body", "Sig"}},
      {"ThreeEmptyTexts", "IMAGE", 0, "\0\0\0"s + OffsetBytes(5), {"", "", ""}},
      {"WorkedExample",
       "",
       kImage,
       "Hello, world!\0Hello, world!\0Hello, world!\0"s + kImageOffset,
       {"Hello, world!", "Hello, world!", "Hello, world!"}},
      {"ZeroAsLastByteOfAChunk",
       "IM",
       0,
       Repeated(511, 'a') + "\0"s + "next\0last\0"s + OffsetBytes(2),
       {Repeated(511, 'a'), "next", "last"}},
      {"ZeroAsFirstByteOfTheSecondChunk",
       "IM",
       0,
       Repeated(512, 'a') + "\0"s + "next\0last\0"s + OffsetBytes(2),
       {Repeated(512, 'a'), "next", "last"}},
      {"TextOverSeveralChunks",
       "IM",
       0,
       "short\0"s + Repeated(1300, 'A') + "\0"s + "after\0"s + OffsetBytes(2),
       {"short", Repeated(1300, 'A'), "after"}},
      // Only what can ever show is kept of a long text; the rest is read past, and the next text
      // still starts right after its zero byte.
      {"TextOfExactlyWhatIsKept",
       "IM",
       0,
       Repeated(kMostKeptTextBytes, 'a') + "\0next\0last\0"s + OffsetBytes(2),
       {Repeated(kMostKeptTextBytes, 'a'), "next", "last"}},
      {"TextLongerThanWhatIsKept",
       "IM",
       0,
       "short\0"s + Repeated(kMostKeptTextBytes + 1, 'A') + "\0after\0"s + OffsetBytes(2),
       {"short", Repeated(kMostKeptTextBytes, 'A'), "after"}},
      {"TextFarLongerThanWhatIsKept",
       "IM",
       0,
       Repeated(5 * kMostKeptTextBytes + 300, 'a') + "\0next\0last\0"s + OffsetBytes(2),
       {Repeated(kMostKeptTextBytes, 'a'), "next", "last"}},
      {"LongTextUpToTheEnd",
       "",
       0x01010101,
       Repeated(kMostKeptTextBytes + 700, 'x') + OffsetBytes(0x01010101),
       {Repeated(kMostKeptTextBytes, 'x'), "", ""}},
      {"GbkBytes",
       "IM",
       0,
       "\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2\0\x80\xFF\xFE\x81\x40\0\xC4\xE3\xBA\xC3\0"s +
           OffsetBytes(2),
       {"\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2", "\x80\xFF\xFE\x81\x40", "\xC4\xE3\xBA\xC3"}},
      // A copy without a block whose last four bytes are zero reads from the start of the file.
      {"NoBlockOffsetZero", kMz, 100, "\0\0\0\0"s, {"MZ\x90", "\x03", ""}},
      // The image directly followed by the offset: the texts run into the offset's own bytes, and
      // the signature's read starts at the end of the file.
      {"BlockWithoutTexts", "", kImage, kImageOffset, {"", "\x60\x0B", ""}},
      {"BlockOfTwoTexts", "", kImage, "one\0two\0"s + kImageOffset, {"one", "two", ""}},
      {"BlockOfOneText", "IMAGE", 0, "one\0"s + OffsetBytes(5), {"one", "\x05", ""}},
      // 0x01010101 points far into the file; no zero follows, so the title takes everything up to
      // the end, the offset included, and the texts after it read at the end.
      {"TextUpToTheEnd",
       "",
       0x01010101,
       "xyz"s + OffsetBytes(0x01010101),
       {"xyz\x01\x01\x01\x01", "", ""}},
      {"NegativeOffset", "IMAGE", 0, "a\0b\0c\0"s + OffsetBytes(0xFFFFFFFF), {"", "", ""}},
      {"MostNegativeOffset", "IMAGE", 0, "a\0b\0c\0"s + OffsetBytes(0x80000000), {"", "", ""}},
      {"OffsetAtTheEnd", "IMAGE", 0, "a\0b\0c\0"s + OffsetBytes(15), {"", "", ""}},
      {"OffsetPastTheEnd", "IMAGE", 0, "a\0b\0c\0"s + OffsetBytes(1'000'000), {"", "", ""}},
      // Shorter than the offset itself: the texts are read from the start of the file.
      {"ThreeByteFile", "a\0b"s, 0, "", {"a", "b", ""}},
      {"TwoByteFile", "xy", 0, "", {"xy", "", ""}},
      {"EmptyFile", "", 0, "", {"", "", ""}},
      // Positions past 4 GiB: the offset is found at the end of a 5 GiB file.
      {"FileLargerThanFourGiB", "IMAGE!t\0b\0s\0"s, 5LL << 30, OffsetBytes(6), {"t", "b", "s"}},
  };
  return cases;
}

class ReaderTable : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTable, ReadsTheTextsTheFileHolds) {
  const ReaderCase& c = GetParam();
  TempFolder folder;
  const auto path = folder.Write("prank", c.head, c.hole, c.tail);
  EXPECT_EQ(ReadAll(path.string()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ReaderTable, ::testing::ValuesIn(ReaderCases()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ReadAppendedTexts, WorkedExampleHasTheSizeItDescribes) {
  TempFolder folder;
  const auto path = folder.Write("prank", "", kImage,
                                 "Hello, world!\0Hello, world!\0Hello, world!\0"s + kImageOffset);
  EXPECT_EQ(std::filesystem::file_size(path), 745'518u);
}

TEST(ReadAppendedTexts, FileThatCannotBeOpenedGivesEmptyTexts) {
  TempFolder folder;
  const std::vector<std::string> unopenable = {(folder.Path() / "missing").string(),
                                               folder.Path().string(), ""};
  for (const std::string& path : unopenable) {
    std::vector<std::pair<AppendedText, std::string>> handed;
    ReadAppendedTexts(path, [&](AppendedText which, std::string_view text) {
      handed.emplace_back(which, std::string(text));
    });
    const std::vector<std::pair<AppendedText, std::string>> expected = {
        {AppendedText::Title, ""}, {AppendedText::Body, ""}, {AppendedText::Signature, ""}};
    EXPECT_EQ(handed, expected) << path;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing")) << "opening created the file";
}

// The file is shared with writers and each caption is handed over before the next text is read:
// a change made while the title is being set shows in the body.
TEST(ReadAppendedTexts, HandsEachTextOverBeforeReadingTheNext) {
  TempFolder folder;
  const auto path = folder.Write("prank", "IMAGE", 0, "Title\0Body\0Sig\0"s + OffsetBytes(5));
  std::vector<std::pair<AppendedText, std::string>> handed;
  ReadAppendedTexts(path.string(), [&](AppendedText which, std::string_view text) {
    handed.emplace_back(which, std::string(text));
    if (which == AppendedText::Title) {
      std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
      file.seekp(11);
      file.write("BODY", 4);
    }
  });
  const std::vector<std::pair<AppendedText, std::string>> expected = {
      {AppendedText::Title, "Title"},
      {AppendedText::Body, "BODY"},
      {AppendedText::Signature, "Sig"}};
  EXPECT_EQ(handed, expected);
}

#ifdef _WIN32
// A file that some handle still holds cannot be opened by one who shares it with nobody.
bool HeldOpen(const std::filesystem::path& path) {
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(file);
  return false;
}

TEST(ReadAppendedTexts, ClosesTheFile) {
  TempFolder folder;
  const auto path = folder.Write("prank", "IMAGE", 0, "a\0b\0c\0"s + OffsetBytes(5));
  {
    const ReadOnlyFile reading(path.string());
    ASSERT_TRUE(HeldOpen(path)) << "the check must see a file that is open";
  }
  for (int i = 0; i < 3; ++i) ReadAll(path.string());
  EXPECT_FALSE(HeldOpen(path));
}
#else
std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

TEST(ReadAppendedTexts, ClosesTheFile) {
  TempFolder folder;
  const auto path = folder.Write("prank", "IMAGE", 0, "a\0b\0c\0"s + OffsetBytes(5));
  const std::size_t before = OpenDescriptors();
  for (int i = 0; i < 3; ++i) ReadAll(path.string());
  EXPECT_EQ(OpenDescriptors(), before);
}
#endif

// The path is taken whole: a copy deep in nested folders, far past 259 bytes of path, still finds
// its texts through the split and joined path.
TEST(ReadAppendedTexts, FindsTheTextsOfACopyInADeepFolder) {
  TempFolder folder;
  std::filesystem::path deep = folder.Path();
  for (int level = 0; level < 12; ++level) deep /= std::string(40, static_cast<char>('a' + level));
  std::filesystem::create_directories(deep);
  const std::filesystem::path copy = deep / "prank-popup";
  std::ofstream(copy, std::ios::binary) << "IMAGE"
                                        << "deep\0x\0y\0"s << OffsetBytes(5);
  ASSERT_GT(copy.string().size(), 500u);

  constexpr auto kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
  const ExecutablePath split = SplitExecutablePath(copy.string(), kSeparator);
  EXPECT_EQ(split.directory, deep.string());
  EXPECT_EQ(ReadAll(JoinExecutablePath(split, kSeparator)), (Texts{"deep", "x", "y"}));
}

}  // namespace
}  // namespace prank
