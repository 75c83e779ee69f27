#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace prank {

// The tool takes and prints file names in UTF-8 on every system. On Linux that is what a path's
// bytes are; on Windows a path's narrow form follows the C library's locale, which is never UTF-8,
// so the conversion is spelt out.
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
  return std::filesystem::path(utf8);
#endif
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
#else
  return path.string();
#endif
}

}  // namespace prank
