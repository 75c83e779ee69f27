#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace prank {

// Windows speaks UTF-16 ("wide") text; the program keeps bytes, UTF-8 or GBK. These convert
// between them through the system's own code page tables. Windows build only.
inline constexpr unsigned kGbkCodePage = 936;
inline constexpr unsigned kUtf8CodePage = 65001;

// `bytes` in `codePage` as UTF-16, however long. With `strict`, nullopt when some bytes are not
// text in that code page; without, such bytes become the system's replacement character.
std::optional<std::wstring> WideFromCodePage(std::string_view bytes, unsigned codePage,
                                             bool strict);

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
// GBK as code page 936, whatever the system's own code page: a byte that starts no GBK character
// becomes U+FFFD, and the rest of the text is kept.
std::wstring WideFromGbk(std::string_view gbk);

}  // namespace prank
