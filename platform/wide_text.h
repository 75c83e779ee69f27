#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace prank {

// Windows speaks UTF-16 ("wide") text; the program keeps bytes, UTF-8 or GBK. These convert
// between them through the system's own code page tables. Windows build only.
inline constexpr unsigned kGbkCodePage = 936;
inline constexpr unsigned kUtf8CodePage = 65001;

// What becomes of bytes that are not text in the code page.
enum class InvalidBytes {
  Refuse,   // the conversion gives nullopt
  Replace,  // each becomes the system's replacement character
};

// `bytes` in `codePage` as UTF-16, however long.
std::optional<std::wstring> WideFromCodePage(std::string_view bytes, unsigned codePage,
                                             InvalidBytes invalid);

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
// GBK as code page 936, whatever the system's own code page: a byte that starts no GBK character
// becomes U+FFFD, and the rest of the text is kept.
std::wstring WideFromGbk(std::string_view gbk);

}  // namespace prank
