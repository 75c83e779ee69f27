#include "tools/stamp/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace prank {
namespace {

using namespace std::string_literals;

TEST(EscapeControls, LeavesNoControlCharacterAndReadsBackUnambiguously) {
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"系统消息 & plain ASCII ~", "系统消息 & plain ASCII ~"},
      {"one\r\ntwo\rthree\tfour", "one\\r\\ntwo\\rthree\\tfour"},
      {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
      {"\x01\x1f\x7f"s + "\0"s, "\\x01\\x1f\\x7f\\x00"},
      // A backslash is escaped too: "\x1b" written by the user is not the escape character.
      {"a\\x1b\\", "a\\\\x1b\\\\"},
      // The C1 characters, which some terminals obey: U+009B is a one-character CSI.
      {"\xC2\x9B"
       "31m \xC2\x80\xC2\x9F",
       "\\u009b31m \\u0080\\u009f"},
      // Neighbours that are no control characters stay as they are: U+00A0, U+00E9, U+0100.
      {"\xC2\xA0\xC3\xA9\xC4\x80", "\xC2\xA0\xC3\xA9\xC4\x80"},
      // Bytes that are not UTF-8 are no control characters either, and a lone C2 at the end is
      // kept.
      {"\xFF\xFE\xC2", "\xFF\xFE\xC2"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeControls(c.text), c.escaped) << c.escaped;
}

}  // namespace
}  // namespace prank
