#include "texts/appended_texts.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/file.h"
#include "texts/text_offset.h"

namespace prank {

namespace {

// Texts are read in chunks of this size and the position moved back to just after the zero byte,
// so reading costs a few small reads however large the executable is.
constexpr std::size_t kChunkSize = 512;

// The signed little-endian offset of the first text, held in the file's last four bytes. Stays 0
// when four bytes cannot be read, and then the position goes back to where the read began.
std::int32_t ReadTextOffset(ReadOnlyFile& file) {
  file.Seek(-4, SeekOrigin::End);
  const std::optional<std::int64_t> before = file.Position();
  std::array<char, 4> bytes{};
  const std::optional<std::size_t> got = file.Read(bytes);
  if (got != bytes.size()) {
    if (before) file.Seek(*before, SeekOrigin::Begin);
    return 0;
  }
  return DecodeTextOffset(bytes);
}

// One zero-ended text from the current position, which is left just after its zero byte. A text
// that meets the end of the file first holds everything up to the end. Only the first
// kMostKeptTextBytes of a text are kept; the rest is read, 512 bytes at a time like the whole, but
// not kept. When nothing at all can be read, or the system reports an error, the text is empty and
// the position goes back to where it was.
std::string ReadText(ReadOnlyFile& file) {
  const std::optional<std::int64_t> start = file.Position();
  std::string kept;
  std::int64_t length = 0;  // of the whole text so far, kept or not
  std::array<char, kChunkSize> chunk;
  for (;;) {
    const std::optional<std::size_t> got = file.Read(chunk);
    if (!got || (*got == 0 && length == 0)) {
      if (start) file.Seek(*start, SeekOrigin::Begin);
      return {};
    }
    if (*got == 0) return kept;
    const auto read = std::span(chunk).first(*got);
    const auto zero = std::find(read.begin(), read.end(), '\0');
    const auto textBytes = static_cast<std::size_t>(zero - read.begin());
    kept.append(read.data(), std::min(textBytes, kMostKeptTextBytes - kept.size()));
    length += static_cast<std::int64_t>(textBytes);
    if (zero != read.end()) {
      if (start) file.Seek(*start + length + 1, SeekOrigin::Begin);
      return kept;
    }
  }
}

}  // namespace

void ReadAppendedTexts(ReadOnlyFile file,
                       const std::function<void(AppendedText, std::string_view)>& setCaption) {
  // A file that did not open makes every step below do nothing: each text comes back empty.
  // A negative offset is refused by the seek and leaves the position at the end of the file, so
  // every text then reads as empty.
  file.Seek(ReadTextOffset(file), SeekOrigin::Begin);
  std::string text;
  // Each caption is set before the next text is read: the reads follow one another through the
  // file, each starting where the previous one left the position.
  for (const AppendedText which :
       {AppendedText::Title, AppendedText::Body, AppendedText::Signature}) {
    text = ReadText(file);
    setCaption(which, text);
  }
  file.Close();
}

void ReadAppendedTexts(const std::string& path,
                       const std::function<void(AppendedText, std::string_view)>& setCaption) {
  ReadAppendedTexts(ReadOnlyFile(path), setCaption);
}

}  // namespace prank
