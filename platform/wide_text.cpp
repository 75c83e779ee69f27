#include "platform/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <limits>

namespace prank {

namespace {

// The system's conversions count in int, so a longer text goes in pieces no longer than this.
constexpr std::size_t kMaxPiece = std::numeric_limits<int>::max() / 4;

// Where a piece of at most kMaxPiece bytes may end without cutting a character: after a byte
// below 0x40, which is a character of its own in UTF-8 and in GBK alike (GBK's second bytes start
// at 0x40).
std::size_t ByteSplit(std::string_view bytes) {
  if (bytes.size() <= kMaxPiece) return bytes.size();
  for (std::size_t end = kMaxPiece; end > kMaxPiece / 2; --end) {
    if (static_cast<unsigned char>(bytes[end - 1]) < 0x40) return end;
  }
  return kMaxPiece;
}

}  // namespace

std::optional<std::wstring> WideFromCodePage(std::string_view bytes, unsigned codePage,
                                             InvalidBytes invalid) {
  const DWORD flags = invalid == InvalidBytes::Refuse ? MB_ERR_INVALID_CHARS : 0;
  std::wstring wide;
  while (!bytes.empty()) {
    const int length = static_cast<int>(ByteSplit(bytes));
    const int count = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
    if (count <= 0) return std::nullopt;
    const std::size_t at = wide.size();
    wide.resize(at + static_cast<std::size_t>(count));
    MultiByteToWideChar(codePage, flags, bytes.data(), length, wide.data() + at, count);
    bytes.remove_prefix(static_cast<std::size_t>(length));
  }
  return wide;
}

std::wstring WideFromUtf8(std::string_view utf8) {
  return WideFromCodePage(utf8, kUtf8CodePage, InvalidBytes::Replace).value_or(std::wstring());
}

std::string Utf8FromWide(std::wstring_view wide) {
  std::string utf8;
  while (!wide.empty()) {
    std::size_t length = std::min(wide.size(), kMaxPiece);
    if (length < wide.size() && IS_HIGH_SURROGATE(wide[length - 1])) --length;
    const int count = WideCharToMultiByte(kUtf8CodePage, 0, wide.data(), static_cast<int>(length),
                                          nullptr, 0, nullptr, nullptr);
    const std::size_t at = utf8.size();
    utf8.resize(at + static_cast<std::size_t>(std::max(count, 0)));
    WideCharToMultiByte(kUtf8CodePage, 0, wide.data(), static_cast<int>(length), utf8.data() + at,
                        count, nullptr, nullptr);
    wide.remove_prefix(length);
  }
  return utf8;
}

}  // namespace prank
