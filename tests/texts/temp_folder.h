#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace prank::testing {

// A fresh folder for one test's files, removed with everything in it when the test ends.
class TempFolder {
 public:
  TempFolder() {
    // A name nobody holds yet: create_directory makes the folder only where none exists, on
    // every system (Windows has no mkdtemp).
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const std::filesystem::path candidate = base / ("prank-texts-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) path_ = candidate;
    }
    if (path_.empty()) {
      throw std::filesystem::filesystem_error(
          "no fresh folder", base, std::make_error_code(std::errc::file_exists));
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Writes `head`, then `hole` zero bytes that take no room on disk, then `tail`.
  std::filesystem::path Write(std::string_view name, std::string_view head, std::int64_t hole = 0,
                              std::string_view tail = {}) const {
    const std::filesystem::path path = path_ / name;
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(head.data(), static_cast<std::streamsize>(head.size()));
    }
    if (hole > 0) {
      std::filesystem::resize_file(path, head.size() + static_cast<std::uintmax_t>(hole));
    }
    if (!tail.empty()) {
      std::ofstream out(path, std::ios::binary | std::ios::app);
      out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    }
    return path;
  }

  // The names of everything in the folder, to see that nothing was left behind.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The last four bytes of a stamped file, for building test files by hand.
inline std::string OffsetBytes(std::uint32_t offset) {
  return {static_cast<char>(offset & 0xFF), static_cast<char>(offset >> 8 & 0xFF),
          static_cast<char>(offset >> 16 & 0xFF), static_cast<char>(offset >> 24 & 0xFF)};
}

}  // namespace prank::testing
