#include "app/executable_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace prank {
namespace {

struct SplitCase {
  const char* name;
  std::string path;
  char separator;
  LeadBytePredicate isLeadByte;
  std::string directory;
  std::string fileName;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

// 0x95 0x5C is one GBK character whose second byte is the backslash's code.
const std::vector<SplitCase> kSplitCases = {
    {"Windows", "C:\\Games\\prank.exe", '\\', NoLeadBytes, "C:\\Games", "prank.exe"},
    {"DriveRoot", "C:\\prank.exe", '\\', NoLeadBytes, "C:", "prank.exe"},
    {"NoSeparator", "prank.exe", '\\', NoLeadBytes, "", "prank.exe"},
    {"Posix", "/usr/local/bin/prank-popup", '/', NoLeadBytes, "/usr/local/bin", "prank-popup"},
    {"PosixRoot", "/prank-popup", '/', NoLeadBytes, "", "prank-popup"},
    {"Empty", "", '\\', NoLeadBytes, "", ""},
    {"TrailByteIsNoSeparator", "C:\\\x95\x5C\\prank.exe", '\\', IsGbkLeadByte, "C:\\\x95\x5C",
     "prank.exe"},
    {"TrailByteEndsTheName", "C:\\dir\\\x95\x5C", '\\', IsGbkLeadByte, "C:\\dir", "\x95\x5C"},
    {"TrailByteInTheName", "C:\\\x95\x5C.exe", '\\', IsGbkLeadByte, "C:", "\x95\x5C.exe"},
    {"OnlyATrailByte", "a\x81\\b", '\\', IsGbkLeadByte, "", "a\x81\\b"},
    // Without a code page of double-byte characters the same byte is a separator.
    {"TrailByteWithoutLeadBytes", "C:\\\x95\x5C.exe", '\\', NoLeadBytes, "C:\\\x95", ".exe"},
    // A pair of double-byte characters shifts which bytes are trail bytes.
    {"LeadByteAfterACharacter",
     "\x81\x81\x5C"
     "a",
     '\\', IsGbkLeadByte, "\x81\x81", "a"},
    // 0x80 and 0xFF open no GBK character.
    {"EdgesOfTheLeadRange", "C:\\\x80\\\xFF\\a", '\\', IsGbkLeadByte, "C:\\\x80\\\xFF", "a"},
    {"LeadByteAtTheEnd", "dir\\name\x81", '\\', IsGbkLeadByte, "dir", "name\x81"},
};

class SplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, SplitsAtTheLastSeparatorAndJoinsBack) {
  const SplitCase& c = GetParam();
  const ExecutablePath split = SplitExecutablePath(c.path, c.separator, c.isLeadByte);
  EXPECT_EQ(split.directory, c.directory);
  EXPECT_EQ(split.fileName, c.fileName);
  // Joining gives back the path as reported, unless it held no separator at all.
  const bool unsplit = c.directory.empty() && c.fileName == c.path;
  EXPECT_EQ(JoinExecutablePath(split, c.separator),
            unsplit ? std::string(1, c.separator) + c.path : c.path);
}

INSTANTIATE_TEST_SUITE_P(Paths, SplitTable, ::testing::ValuesIn(kSplitCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace prank
