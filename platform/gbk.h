#pragma once

#include <string>
#include <string_view>

namespace prank {

// GBK (code page 936) to UTF-8. A byte sequence that is not GBK becomes U+FFFD, so every text can
// be shown.
std::string GbkToUtf8(std::string_view gbk);

}  // namespace prank
