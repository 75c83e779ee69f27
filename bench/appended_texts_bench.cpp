// The text reader's cost against the size of the executable it reads: a stamped copy of 1 MiB and
// one of 1 GiB (sparse files, the block at the end) should take the same time, since only the last
// four bytes and the block itself are read.
//
//   cmake --preset bench && cmake --build --preset bench --target prank_bench
//   build/bench/bench/prank_bench --benchmark_filter=ReadAppendedTexts

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "texts/appended_texts.h"

namespace prank {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string LittleEndian(std::uint32_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF),
          static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 24 & 0xFF)};
}

// A stamped copy of `size` bytes: an image that takes no room on disk, then a typical block.
fs::path WriteStampedCopy(const fs::path& folder, std::int64_t size) {
  const std::string texts =
      "\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2\0"s + std::string(120, 'b') + "\0\xD0\xA1\xC3\xF7\0"s;
  const std::int64_t image = size - static_cast<std::int64_t>(texts.size()) - 4;
  const fs::path path = folder / ("stamped-" + std::to_string(size));
  std::ofstream(path, std::ios::binary | std::ios::trunc).close();
  fs::resize_file(path, static_cast<std::uintmax_t>(image));
  std::ofstream(path, std::ios::binary | std::ios::app)
      << texts << LittleEndian(static_cast<std::uint32_t>(image));
  return path;
}

void BM_ReadAppendedTexts(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "prank-texts-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  const fs::path folder = pattern;
  const std::string path = WriteStampedCopy(folder, state.range(0)).string();
  std::size_t textBytes = 0;
  for (auto _ : state) {
    ReadAppendedTexts(path, [&](AppendedText, std::string_view text) { textBytes += text.size(); });
  }
  benchmark::DoNotOptimize(textBytes);
  state.counters["file_MiB"] = static_cast<double>(state.range(0)) / (1 << 20);
  fs::remove_all(folder);
}
BENCHMARK(BM_ReadAppendedTexts)->Arg(1LL << 20)->Arg(1LL << 30);

}  // namespace
}  // namespace prank
