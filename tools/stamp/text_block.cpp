/*
 * Builds and finds the block appended after an image: three zero-ended texts followed by a
 * four-byte offset. EncodeTextBlock writes it. FindTextBlock reads a file's last four bytes
 * through CandidateBlockStart, then ThreeTextsCheck confirms that the bytes between that start and
 * the offset hold exactly three zeros, the last of them directly before the offset.
 */
#include "tools/stamp/text_block.h"

#include <algorithm>
#include <array>

#include "texts/text_offset.h"

namespace prank {

std::string EncodeTextBlock(const BlockTexts& texts, std::int32_t imageSize) {
  std::string block;
  for (const std::string* text : {&texts.title, &texts.body, &texts.signature}) {
    block += *text;
    block += '\0';
  }
  const std::array<char, 4> offset = EncodeTextOffset(imageSize);
  block.append(offset.begin(), offset.end());
  return block;
}

std::optional<std::int64_t> CandidateBlockStart(std::int64_t fileSize,
                                                std::span<const char, 4> lastFour) {
  const std::int64_t start = DecodeTextOffset(lastFour);
  // For a 100-byte file the start must lie between 0 and 93.
  if (start < 0 || start > fileSize - 7) return std::nullopt;
  return start;
}

bool ThreeTextsCheck::Feed(std::span<const char> bytes) {
  if (failed_ || bytes.empty()) return !failed_;
  const auto zeros = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
  // Anything after the third zero, a fourth zero included, means these are not three texts.
  zeros_ += zeros;
  // When the third zero is not the chunk's last byte, text follows it, and that fails too.
  failed_ = zeros_ > 3 || (zeros_ == 3 && bytes.back() != '\0');
  return !failed_;
}

std::optional<std::int64_t> FindTextBlock(std::span<const char> file) {
  if (file.size() < 4) return std::nullopt;
  const auto size = static_cast<std::int64_t>(file.size());
  const std::optional<std::int64_t> start = CandidateBlockStart(size, file.last<4>());
  if (!start) return std::nullopt;
  const auto first = static_cast<std::size_t>(*start);
  ThreeTextsCheck check;
  // The offset is left out; since start is at most size - 7, at least three bytes are checked.
  check.Feed(file.subspan(first, file.size() - 4 - first));
  return check.Complete() ? start : std::nullopt;
}

}  // namespace prank
