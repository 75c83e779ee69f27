/*
 * Tests Utf8ToGbk and GbkToUtf8 through two tables. Texts that encode must match their code page
 * 936 bytes and decode back unchanged. For texts that fail, the fault must name the first
 * character that cannot be encoded, or the first invalid UTF-8 byte, and leave gbk empty.
 */
#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace prank {
namespace {

struct EncodeCase {
  std::string utf8;
  std::string gbk;
};

TEST(Utf8ToGbk, EncodesAsCodePage936) {
  const std::vector<EncodeCase> cases = {
      {"", ""},
      {"Hello, world!\r\n&", "Hello, world!\r\n&"},
      {"中文", "\xD6\xD0\xCE\xC4"},
      {"系统消息", "\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2"},
      {"€", "\x80"},  // code page 936's one single byte above ASCII
      {"a你好b",
       "a\xC4\xE3\xBA\xC3"
       "b"},
  };
  // Each case also goes back through GbkToUtf8, so both directions are checked on the same bytes.
  for (const EncodeCase& c : cases) {
    const GbkEncoding encoded = Utf8ToGbk(c.utf8);
    EXPECT_FALSE(encoded.fault.has_value()) << c.utf8;
    EXPECT_EQ(encoded.gbk, c.gbk) << c.utf8;
    EXPECT_EQ(GbkToUtf8(encoded.gbk), c.utf8);
  }
}

struct FaultCase {
  std::string utf8;
  GbkEncodingFault::Kind kind;
  std::size_t byteOffset;
  char32_t codePoint;
  std::string character;
};

TEST(Utf8ToGbk, ReportsTheFirstCharacterItCannotEncode) {
  using Kind = GbkEncodingFault::Kind;
  // byteOffset counts the UTF-8 bytes before the faulty character. "中" takes 3 bytes, so 한 is at
  // 3, and 600 'x' put the emoji at 600. InvalidUtf8 faults carry code point 0 and an empty
  // character.
  const std::vector<FaultCase> cases = {
      {"ab😀c", Kind::Unencodable, 2, U'\U0001F600', "😀"},
      {"中한😀", Kind::Unencodable, 3, U'\uD55C', "한"},  // the first of two, after a GBK one
      {"ก", Kind::Unencodable, 0, U'\u0E01', "ก"},
      // Long enough that the fault lies beyond the first output buffer.
      {std::string(600, 'x') + "😀", Kind::Unencodable, 600, U'\U0001F600', "😀"},
      {"a\xC3(", Kind::InvalidUtf8, 1, 0, ""},
      {"ok\xE4\xB8", Kind::InvalidUtf8, 2, 0, ""},  // cut short at the end
      {"\xFF", Kind::InvalidUtf8, 0, 0, ""},
  };
  for (const FaultCase& c : cases) {
    const GbkEncoding encoded = Utf8ToGbk(c.utf8);
    ASSERT_TRUE(encoded.fault.has_value()) << c.utf8;
    EXPECT_EQ(encoded.fault->kind, c.kind) << c.utf8;
    EXPECT_EQ(encoded.fault->byteOffset, c.byteOffset) << c.utf8;
    EXPECT_EQ(encoded.fault->codePoint, c.codePoint) << c.utf8;
    EXPECT_EQ(encoded.fault->utf8, c.character) << c.utf8;
    EXPECT_EQ(encoded.gbk, "") << "nothing is substituted or half converted";
  }
}

}  // namespace
}  // namespace prank
