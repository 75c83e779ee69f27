#include <windows.h>

#include <stdexcept>

#include "platform/gbk.h"
#include "platform/wide_text.h"

namespace prank {

namespace {

// How many bytes the UTF-8 character starting with `lead` takes; 0 for a byte that starts none.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// `wide` in GBK, or nullopt when GBK lacks one of its characters. No best-fit look-alikes: a
// character is written as itself or not at all.
std::optional<std::string> GbkFromWide(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  BOOL substituted = FALSE;
  const int count = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                        nullptr, 0, nullptr, &substituted);
  if (count <= 0 || substituted) return std::nullopt;
  std::string gbk(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, gbk.data(), count,
                      nullptr, nullptr);
  return gbk;
}

char32_t CodePoint(std::wstring_view character) {
  if (character.size() == 2) {
    return 0x10000 + ((static_cast<char32_t>(character[0]) - 0xD800) << 10) +
           (static_cast<char32_t>(character[1]) - 0xDC00);
  }
  return character.empty() ? 0 : static_cast<char32_t>(character[0]);
}

// The first character of `utf8` that is not UTF-8 or that GBK lacks; nullopt when there is none.
std::optional<GbkEncodingFault> FirstFault(std::string_view utf8) {
  for (std::size_t offset = 0; offset < utf8.size();) {
    const std::size_t length = Utf8Length(static_cast<unsigned char>(utf8[offset]));
    const std::string_view bytes = utf8.substr(offset, length);
    const std::optional<std::wstring> character =
        length == 0 ? std::nullopt : WideFromCodePage(bytes, kUtf8CodePage, InvalidBytes::Refuse);
    if (!character || bytes.size() < length) {
      return GbkEncodingFault{GbkEncodingFault::Kind::InvalidUtf8, offset, 0, ""};
    }
    if (!GbkFromWide(*character)) {
      return GbkEncodingFault{GbkEncodingFault::Kind::Unencodable, offset, CodePoint(*character),
                              std::string(bytes)};
    }
    offset += length;
  }
  return std::nullopt;
}

}  // namespace

std::wstring WideFromGbk(std::string_view gbk) {
  if (std::optional<std::wstring> exact =
          WideFromCodePage(gbk, kGbkCodePage, InvalidBytes::Refuse)) {
    return *exact;
  }
  // One character at a time, so that a bad byte costs only itself.
  std::wstring wide;
  for (std::size_t at = 0; at < gbk.size();) {
    const bool pair =
        IsDBCSLeadByteEx(kGbkCodePage, static_cast<BYTE>(gbk[at])) && at + 1 < gbk.size();
    const std::size_t length = pair ? 2 : 1;
    wchar_t unit[2];
    const int got = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.data() + at,
                                        static_cast<int>(length), unit, 2);
    if (got > 0) {
      wide.append(unit, static_cast<std::size_t>(got));
      at += length;
    } else {
      wide += L'\xFFFD';
      ++at;
    }
  }
  return wide;
}

std::string GbkToUtf8(std::string_view gbk) {
  return Utf8FromWide(WideFromGbk(gbk));
}

GbkEncoding Utf8ToGbk(std::string_view utf8) {
  if (!IsValidCodePage(kGbkCodePage)) {
    throw std::runtime_error("this system has no code page 936 (GBK)");
  }
  if (const std::optional<std::wstring> wide =
          WideFromCodePage(utf8, kUtf8CodePage, InvalidBytes::Refuse)) {
    if (std::optional<std::string> gbk = GbkFromWide(*wide)) return {std::move(*gbk), {}};
  }
  return {"", FirstFault(utf8)};
}

}  // namespace prank
