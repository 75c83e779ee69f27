// The popup's text reader over any file contents, read from a real file through the same file
// operations the popup uses: it must hand over exactly the texts the bytes hold, title first, and
// never fail.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/expected_texts.h"
#include "fuzz/fuzz_check.h"
#include "texts/appended_texts.h"

namespace {

namespace fs = std::filesystem;

// One file, rewritten for every input, in a folder of its own that goes when the run ends. It is
// overwritten in place and then cut to length, never emptied first: a file truncated to nothing
// and written again is flushed to disk at every close on ext4, which would make each run wait.
struct InputFile {
  fs::path folder;
  std::string path;
  int fd = -1;
};

InputFile& File() {
  static InputFile file;
  return file;
}

void RemoveFolder() {
  std::error_code ignored;
  fs::remove_all(File().folder, ignored);
}

void Rewrite(const std::uint8_t* data, std::size_t size) {
  const int fd = File().fd;
  for (std::size_t done = 0; done < size;) {
    const ssize_t wrote = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    prank::fuzz::Require(wrote > 0, "the input file can be written");
    done += static_cast<std::size_t>(wrote);
  }
  prank::fuzz::Require(::ftruncate(fd, static_cast<off_t>(size)) == 0,
                       "the input file can be cut to length");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (fs::temp_directory_path() / "prank-fuzz-texts-XXXXXX").string();
  prank::fuzz::Require(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
  InputFile& file = File();
  file.folder = pattern;
  file.path = (file.folder / "prank-popup").string();
  file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  prank::fuzz::Require(file.fd >= 0, "the input file can be created");
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Rewrite(data, size);

  std::array<std::string, 3> read;
  int handed = 0;
  prank::ReadAppendedTexts(File().path, [&](prank::AppendedText which, std::string_view text) {
    prank::fuzz::Require(static_cast<int>(which) == handed, "texts come title, body, signature");
    read[static_cast<std::size_t>(handed++)] = std::string(text);
  });
  prank::fuzz::Require(handed == 3, "every text is handed over once");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  prank::fuzz::Require(read == prank::fuzz::ExpectedTexts(bytes, prank::kMostKeptTextBytes),
                       "the texts the file holds");
  return 0;
}
