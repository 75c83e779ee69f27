// prank-stamp's detection of the block an earlier stamping left, over any file contents. A block
// is found exactly where the last four bytes name a start followed by three zero-ended texts and
// nothing else; fed in pieces, as the tool reads a large file, the check agrees; and a block found
// holds the texts the popup reads, stamped again byte for byte the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "fuzz/expected_texts.h"
#include "fuzz/fuzz_check.h"
#include "tools/stamp/text_block.h"

namespace {

using prank::fuzz::Require;

// Worked out from the bytes alone.
std::optional<std::int64_t> BlockStart(std::string_view file) {
  if (file.size() < 7) return std::nullopt;
  std::uint32_t offset = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    offset |= std::uint32_t{static_cast<unsigned char>(file[file.size() - 4 + i])} << (8 * i);
  }
  const std::int64_t start = static_cast<std::int32_t>(offset);
  if (start < 0 || start > static_cast<std::int64_t>(file.size()) - 7) return std::nullopt;
  const std::string_view texts = file.substr(static_cast<std::size_t>(start),
                                             file.size() - 4 - static_cast<std::size_t>(start));
  std::size_t zeros = 0;
  for (const char c : texts) zeros += c == '\0';
  if (zeros != 3 || texts.back() != '\0') return std::nullopt;
  return start;
}

// The check fed the block's bytes in pieces of 0 to 6 bytes, their lengths drawn from the file's
// size so that every input is cut the same way each time it runs.
bool PiecewiseCheck(std::span<const char> file, std::int64_t start) {
  prank::ThreeTextsCheck check;
  auto rest = file.subspan(static_cast<std::size_t>(start), file.size() - 4 - start);
  std::uint32_t state = static_cast<std::uint32_t>(file.size()) * 2654435761u + 1;
  while (!rest.empty()) {
    state = state * 1103515245u + 12345u;
    const std::size_t length = std::min<std::size_t>((state >> 16) % 7, rest.size());
    if (!check.Feed(rest.first(length))) return false;
    rest = rest.subspan(length);
  }
  return check.Complete();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const char> file(reinterpret_cast<const char*>(data), size);
  const std::string_view bytes(file.data(), file.size());
  const std::optional<std::int64_t> found = prank::FindTextBlock(file);
  Require(found == BlockStart(bytes), "a block is found exactly where one stands");

  if (size >= 4) {
    const std::optional<std::int64_t> candidate =
        prank::CandidateBlockStart(static_cast<std::int64_t>(size), file.last<4>());
    if (candidate) {
      Require(PiecewiseCheck(file, *candidate) == found.has_value(),
              "the check fed in pieces agrees with the whole");
    } else {
      Require(!found, "no block where the offset names no possible start");
    }
  }

  if (found) {
    const auto texts = prank::fuzz::ExpectedTexts(bytes);
    const std::string block =
        prank::EncodeTextBlock({texts[0], texts[1], texts[2]}, static_cast<std::int32_t>(*found));
    Require(bytes.substr(static_cast<std::size_t>(*found)) == block,
            "the popup reads the block's own texts, which stamp to the same bytes");
  }
  return 0;
}
