#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace prank {

// The three texts of a block in GBK. None holds a zero byte: the zero ends a text.
struct BlockTexts {
  std::string title;
  std::string body;
  std::string signature;
};

// The block that follows an image of `imageSize` bytes: each text followed by a zero byte, then
// `imageSize` as the text offset.
std::string EncodeTextBlock(const BlockTexts& texts, std::int32_t imageSize);

// The start B that a file's last four bytes name, when a block could start there: 0 <= B and
// B <= fileSize - 7, which leaves room for three empty texts and the offset itself.
std::optional<std::int64_t> CandidateBlockStart(std::int64_t fileSize,
                                                std::span<const char, 4> lastFour);

// Whether bytes, fed piece by piece, are exactly three zero-ended texts and nothing after them.
// A text byte may be any value but zero.
class ThreeTextsCheck {
 public:
  // False as soon as the bytes fed so far can no longer be three texts.
  bool Feed(std::span<const char> bytes);
  bool Complete() const { return !failed_ && zeros_ == 3; }

 private:
  std::size_t zeros_ = 0;
  bool failed_ = false;
};

// Where the well-formed block that `file`, a whole file's bytes, ends with starts; nullopt when
// it ends with none. A copy stamped again has this block replaced rather than a second one
// appended behind it.
std::optional<std::int64_t> FindTextBlock(std::span<const char> file);

}  // namespace prank
