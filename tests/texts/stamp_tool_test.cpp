// prank-stamp as the user runs it: the built executable, started with a command line, checked
// through the files it leaves and through the popup's own text reader.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/texts/temp_folder.h"
#include "texts/appended_texts.h"
#include "tools/stamp/popup_marker.h"

extern char** environ;

namespace prank {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::OffsetBytes;
using testing::ReadWhole;
using testing::TempFolder;

using Texts = std::array<std::string, 3>;

struct Outcome {
  int exitCode;  // -1 when it did not exit of its own
  std::string out;
  std::string err;
  int signal = 0;          // the signal that ended it, if one did
  long peakMemoryKiB = 0;  // its peak resident memory
};

// A run of prank-stamp under way in `folder`, what it prints going to files beside the folder.
struct Running {
  pid_t pid = 0;
  fs::path out;
  fs::path err;
};

// A program, by default prank-stamp, started with `arguments` in `folder`, with `environment`
// added to the test's own; what it prints on standard output goes to `out` when one is given.
Running Start(const TempFolder& folder, const std::vector<std::string>& arguments,
              const std::vector<std::string>& program = {PRANK_STAMP_EXE},
              std::vector<std::string> environment = {}, const fs::path& out = {}) {
  Running running;
  running.out = !out.empty()
                    ? out
                    : folder.Path().parent_path() / (folder.Path().filename().string() + ".out");
  running.err = folder.Path().parent_path() / (folder.Path().filename().string() + ".err");
  std::vector<std::string> all = program;
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, running.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, running.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addchdir_np(&actions, folder.Path().c_str());
  std::vector<char*> envp;
  for (char** entry = environ; *entry; ++entry) envp.push_back(*entry);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const int spawned =
      posix_spawnp(&running.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) running.pid = 0;
  return running;
}

// Waits for the run to end, a minute at most: a run that blocks is killed then and counts as
// having failed.
Outcome Finish(const Running& running) {
  if (running.pid == 0) return {-1, "", "cannot start the program"};
  int status = 0;
  rusage usage{};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  pid_t ended = 0;
  while ((ended = wait4(running.pid, &status, WNOHANG, &usage)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::string blocked;
  if (ended == 0) {
    kill(running.pid, SIGKILL);
    wait4(running.pid, &status, 0, &usage);
    blocked = "[still running after 60 s, killed]";
  }
  // A device given as the output has nothing to read back.
  const bool device = running.out.parent_path() == "/dev";
  Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                  device ? std::string() : ReadWhole(running.out), ReadWhole(running.err) + blocked,
                  WIFSIGNALED(status) ? WTERMSIG(status) : 0, usage.ru_maxrss};
  if (!device) fs::remove(running.out);
  fs::remove(running.err);
  return outcome;
}

// Runs prank-stamp with `arguments`, in `folder`, capturing what it prints.
Outcome RunStamp(const TempFolder& folder, const std::vector<std::string>& arguments) {
  return Finish(Start(folder, arguments));
}

Texts ReadAll(const fs::path& path) {
  Texts texts;
  ReadAppendedTexts(path.string(), [&](AppendedText which, std::string_view text) {
    texts[static_cast<std::size_t>(which)] = std::string(text);
  });
  return texts;
}

fs::perms Permissions(const fs::path& path) {
  return fs::status(path).permissions();
}

// Something shaped like a build of the popup: zero bytes all over, the popup's marker among them,
// and last four bytes that are zero, so they name offset 0 without there being a block.
std::string Image() {
  std::string image = "MZ\x90\0\x03\0\0\0\x04\0\0\0\xFF\xFF\0\0"s;
  for (int i = 0; i < 3000; ++i) {
    image += static_cast<char>(i % 7 == 0 ? 0 : i * 31 % 251);
    if (i == 1000) image += PopupBuildMarker();
  }
  return image + "\0\0\0\0"s;
}

const Texts kChineseGbk = {"\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2", "\xC4\xE3\xBA\xC3",
                           "\xD0\xA1\xC3\xF7"};
const std::vector<std::string> kChineseArguments = {"--title", "系统消息",    "--body",
                                                    "你好",    "--signature", "小明"};

std::vector<std::string> With(std::vector<std::string> arguments,
                              std::initializer_list<std::string> more) {
  arguments.insert(arguments.end(), more);
  return arguments;
}

std::size_t BlockSize(const Texts& gbk) {
  return gbk[0].size() + gbk[1].size() + gbk[2].size() + 3 + 4;
}

TEST(PrankStamp, MakesACopyThatThePopupReads) {
  TempFolder folder;
  const std::string image = Image();
  const fs::path input = folder.Write("prank.exe", image);
  fs::permissions(input, fs::perms(0750));

  const Outcome outcome =
      RunStamp(folder, With(kChineseArguments, {"-o", "copy.exe", "prank.exe"}));
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

  const fs::path copy = folder.Path() / "copy.exe";
  const std::string written = ReadWhole(copy);
  EXPECT_EQ(written.size(), image.size() + BlockSize(kChineseGbk));
  EXPECT_EQ(written.substr(0, image.size()), image) << "the image must be copied unchanged";
  EXPECT_EQ(written.substr(written.size() - 4),
            OffsetBytes(static_cast<std::uint32_t>(image.size())));
  EXPECT_EQ(ReadAll(copy), kChineseGbk);
  EXPECT_EQ(Permissions(copy), fs::perms(0750));
  EXPECT_EQ(ReadWhole(input), image) << "the input changed";
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"prank.exe", "copy.exe"}));

  const Outcome shown = RunStamp(folder, {"--show", "copy.exe"});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out, "title: 系统消息\nbody: 你好\nsignature: 小明\n");
}

// Without -o the copy goes to the current folder, never beside a popup in a folder such as
// /usr/bin; without EXE the popup beside prank-stamp is copied, as it is installed.
TEST(PrankStamp, WithoutOutputOrInputUsesTheCurrentFolderAndThePopupBesideTheTool) {
  TempFolder folder;
  const std::string image = Image();
  fs::create_directories(folder.Path() / "bin");
  fs::create_directories(folder.Path() / "work");
  folder.Write("bin/prank.exe", image);
  folder.Write("bin/prank-popup", image);
  fs::copy_file(PRANK_STAMP_EXE, folder.Path() / "bin/prank-stamp");
  // Run from the work folder, as the installed tool.
  const std::vector<std::string> inWork = {"sh", "-c", "cd work && exec \"$@\"", "sh",
                                           (folder.Path() / "bin/prank-stamp").string()};
  const auto run = [&](const std::vector<std::string>& arguments) {
    const Outcome outcome = Finish(Start(folder, arguments, inWork));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  };
  run(With(kChineseArguments, {"../bin/prank.exe"}));
  run(kChineseArguments);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"bin", "work"}));
  EXPECT_EQ(ReadAll(folder.Path() / "work/prank-stamped.exe"), kChineseGbk);
  EXPECT_EQ(ReadAll(folder.Path() / "work/prank-popup-stamped"), kChineseGbk);
  EXPECT_EQ(ReadWhole(folder.Path() / "bin/prank.exe"), image);
  EXPECT_EQ(ReadWhole(folder.Path() / "bin/prank-popup"), image);

  // With no popup beside it, the message says where it looked and what to do.
  fs::remove(folder.Path() / "bin/prank-popup");
  const Outcome missing = Finish(Start(folder, kChineseArguments, inWork));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("no EXE given, and no prank-popup beside prank-stamp in " +
                             (folder.Path() / "bin").string() + ": name the popup to copy"),
            std::string::npos)
      << missing.err;
}

// Stamping a stamped copy in place, again and again, keeps one block: the file is always the
// image plus the newest block, with the permissions it had.
TEST(PrankStamp, StampingInPlaceReplacesTheBlock) {
  TempFolder folder;
  const std::string image = Image();
  const fs::path copy = folder.Write("prank.exe", image);
  fs::permissions(copy, fs::perms(0555));

  const std::vector<Texts> rounds = {{"first title", "first body", "first signature"},
                                     {"", "", ""},
                                     {"t", "a much longer body than before", "s"},
                                     {"T", "B", "S"}};
  for (const Texts& texts : rounds) {
    const Outcome outcome =
        RunStamp(folder, {"--title", texts[0], "--body", texts[1], "--signature", texts[2], "-o",
                          "prank.exe", "prank.exe"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::string written = ReadWhole(copy);
    EXPECT_EQ(written.size(), image.size() + BlockSize(texts)) << texts[1];
    EXPECT_EQ(written.substr(0, image.size()), image);
    EXPECT_EQ(ReadAll(copy), texts);
    EXPECT_EQ(Permissions(copy), fs::perms(0555));
  }
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"prank.exe"}));
}

// Bytes that merely look like a block at first sight belong to the image and are kept.
TEST(PrankStamp, KeepsAnEndThatIsNoBlock) {
  TempFolder folder;
  const std::string head = "IMG" + PopupBuildMarker();
  const auto at = static_cast<std::uint32_t>(head.size());
  const std::vector<std::string> images = {
      head + "a\0b\0"s + OffsetBytes(at),        // two texts
      head + "a\0b\0c\0d\0"s + OffsetBytes(at),  // four texts
      head + "a\0b\0c\0x"s + OffsetBytes(at),    // a byte after the third text
  };
  for (const std::string& image : images) {
    folder.Write("prank", image);
    ASSERT_EQ(
        RunStamp(folder, {"--title", "T", "--body", "B", "--signature", "S", "-o", "out", "prank"})
            .exitCode,
        0);
    const std::string written = ReadWhole(folder.Path() / "out");
    EXPECT_EQ(written,
              image + "T\0B\0S\0"s + OffsetBytes(static_cast<std::uint32_t>(image.size())));
  }
}

TEST(PrankStamp, WritesLineBreaksAsCrLf) {
  TempFolder folder;
  folder.Write("prank", Image());
  const Outcome outcome =
      RunStamp(folder, {"--title", "title", "--body", "one\ntwo\r\nthree\n\nfour", "--signature",
                        "", "-o", "out", "prank"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(ReadAll(folder.Path() / "out"),
            (Texts{"title", "one\r\ntwo\r\nthree\r\n\r\nfour", ""}));
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> texts;
  std::vector<std::string> mentioned;
  std::vector<std::string> notMentioned = {};
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// A text GBK cannot hold is refused before anything is written: neither the copy, nor a temporary
// file, nor (when stamping in place) a change to the input.
TEST_P(Refusal, WritesNothingAndNamesTheTextAndCharacter) {
  const RefusalCase& c = GetParam();
  TempFolder folder;
  const std::string image = Image();
  const fs::path input = folder.Write("prank", image);
  for (const char* output : {"out", "prank"}) {
    const Outcome outcome = RunStamp(folder, With(c.texts, {"-o", output, "prank"}));
    EXPECT_EQ(outcome.exitCode, 1) << output;
    for (const std::string& word : c.mentioned) {
      EXPECT_NE(outcome.err.find(word), std::string::npos) << outcome.err << " lacks " << word;
    }
    for (const std::string& word : c.notMentioned) {
      EXPECT_EQ(outcome.err.find(word), std::string::npos) << outcome.err << " names " << word;
    }
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"prank"})) << output;
    EXPECT_EQ(ReadWhole(input), image) << output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Refusal,
    ::testing::Values(RefusalCase{"EmojiInSignature",
                                  {"--title", "ok", "--body", "ok", "--signature", "x😀"},
                                  {"signature", "U+1F600", "😀"}},
                      RefusalCase{"HangulInTitle",
                                  {"--title", "中한", "--body", "ok", "--signature", "ok"},
                                  {"title", "U+D55C", "한"}},
                      RefusalCase{"ThaiInBody",
                                  {"--title", "ok", "--body", "a\nก", "--signature", "ok"},
                                  {"body", "U+0E01", "ก"}},
                      RefusalCase{"InvalidUtf8InBody",
                                  {"--title", "ok", "--body", "a\xC3(", "--signature", "ok"},
                                  {"body", "UTF-8"}},
                      // Every character refused is named at once, each with all its places, in
                      // every text; ü, é and € are GBK's and are not named.
                      RefusalCase{
                          "EveryRefusedCharacterAtOnce",
                          {"--title", "Grüße, schön", "--body", "é ä € ä ä", "--signature", "ok 😀"},
                          {"the title holds U+00DF \"ß\" (character 4) and U+00F6 \"ö\" "
                           "(character 11), which GBK cannot encode",
                           "the body holds U+00E4 \"ä\" (characters 3, 7 and 9)",
                           "the signature holds U+1F600 \"😀\" (character 4)"},
                          {"ü", "é", "€"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PrankStamp, RefusesAnInputOfTwoGiB) {
  TempFolder folder;
  const std::string head = "MZ" + PopupBuildMarker();
  const fs::path input =
      folder.Write("huge", head, (1LL << 31) - static_cast<long long>(head.size()));
  ASSERT_EQ(fs::file_size(input), 1ULL << 31);
  const Outcome outcome =
      RunStamp(folder, {"--title", "T", "--body", "B", "--signature", "S", "-o", "out", "huge"});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.err.find("huge"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("2 GiB"), std::string::npos) << outcome.err;
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"huge"}));
}

TEST(PrankStamp, ErrorsNameTheFileOrOption) {
  TempFolder folder;
  folder.Write("prank", Image());
  fs::create_directory(folder.Path() / "folder");
  ASSERT_EQ(mkfifo((folder.Path() / "fifo").c_str(), 0600), 0);
  const std::vector<std::pair<std::vector<std::string>, std::pair<int, std::string>>> cases = {
      {With(kChineseArguments, {"missing.exe"}), {1, "missing.exe"}},
      {With(kChineseArguments, {"folder"}), {1, "folder"}},
      {With(kChineseArguments, {"-o", "folder", "prank"}), {1, "folder"}},
      {With(kChineseArguments, {"-o", "nowhere/out", "prank"}), {1, "nowhere/out"}},
      {{"--show", "missing.exe"}, {1, "missing.exe"}},
      // What stamping refuses, showing refuses too, at once: a FIFO would block the reader until
      // a writer came, a device would give bytes no executable holds.
      {With(kChineseArguments, {"fifo"}), {1, "fifo: is not a regular file"}},
      {{"--show", "fifo"}, {1, "fifo: is not a regular file"}},
      {{"--show", "folder"}, {1, "folder: is not a regular file"}},
      {{"--show", "/dev/zero"}, {1, "/dev/zero: is not a regular file"}},
      {{"--title", "T", "--body", "B", "prank"}, {2, "--signature"}},
      {{"--title", "T", "--body", "B", "--signature"}, {2, "--signature"}},
      {With(kChineseArguments, {"--colour", "prank"}), {2, "--colour"}},
      {{"--show", "--title", "T", "prank"}, {2, "--show"}},
  };
  for (const auto& [arguments, expected] : cases) {
    const Outcome outcome = RunStamp(folder, arguments);
    EXPECT_EQ(outcome.exitCode, expected.first) << outcome.err;
    EXPECT_NE(outcome.err.find(expected.second), std::string::npos) << outcome.err;
  }
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"prank", "folder", "fifo"}));
  EXPECT_TRUE(fs::is_empty(folder.Path() / "folder"));
}

// A preview is a PNG of the popup; it makes no copy unless -o asks for one, and the preview of a
// copy is the preview of the texts it was stamped with. (That it shows what the popup shows is for
// the preview's own tests, against the popup on the sim and on an X server.)
TEST(PrankStamp, PreviewWritesAPictureAndACopyOnlyWhenAskedTo) {
  TempFolder folder;
  const std::string image = Image();
  folder.Write("prank.exe", image);
  const auto preview = [&](std::vector<std::string> arguments) {
    const Outcome outcome = RunStamp(folder, arguments);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  };
  preview(With(kChineseArguments, {"--preview", "texts.png"}));
  preview(With(kChineseArguments, {"--preview", "before.png", "prank.exe"}));
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"prank.exe", "texts.png", "before.png"}));
  preview(With(kChineseArguments, {"--preview", "both.png", "-o", "copy.exe", "prank.exe"}));
  EXPECT_EQ(ReadAll(folder.Path() / "copy.exe"), kChineseGbk);
  preview({"--preview", "copy.png", "copy.exe"});
  preview({"--title", "", "--body", "", "--signature", "", "--preview", "empty.png"});

  const std::string png = ReadWhole(folder.Path() / "texts.png");
  ASSERT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n"s)) << png.substr(0, 8);
  for (const char* same : {"before.png", "both.png", "copy.png"}) {
    EXPECT_EQ(ReadWhole(folder.Path() / same), png) << same;
  }
  EXPECT_NE(ReadWhole(folder.Path() / "empty.png"), png);
  EXPECT_EQ(ReadWhole(folder.Path() / "prank.exe"), image);
  EXPECT_EQ(Permissions(folder.Path() / "texts.png") & fs::perms::owner_write,
            fs::perms::owner_write);
}

// A preview that cannot be written leaves no file behind, nor the copy asked for with it; a text
// GBK cannot encode is refused before anything is written.
TEST(PrankStamp, PreviewFailuresNameTheFileAndLeaveNothing) {
  TempFolder folder;
  folder.Write("prank.exe", Image());
  fs::create_directory(folder.Path() / "folder");
  fs::create_directory(folder.Path() / "locked");
  fs::permissions(folder.Path() / "locked", fs::perms(0500));
  const bool lockedHolds = ::access((folder.Path() / "locked").c_str(), W_OK) != 0;
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
  };
  std::vector<Case> cases = {
      {With(kChineseArguments, {"--preview", "nowhere/p.png"}), 1, "nowhere/p.png"},
      {With(kChineseArguments, {"--preview", "folder"}), 1, "folder"},
      {With(kChineseArguments, {"--preview", "nowhere/p.png", "-o", "copy.exe", "prank.exe"}), 1,
       "nowhere/p.png"},
      {{"--preview", "p.png", "missing.exe"}, 1, "missing.exe"},
      {{"--preview", "p.png", "folder"}, 1, "folder: is not a regular file"},
      {{"--title", "한", "--body", "", "--signature", "", "--preview", "p.png"}, 1, "U+D55C"},
      {{"--preview", "p.png", "-o", "copy.exe", "prank.exe"}, 2, "three texts"},
      // Every check comes before anything is written: the picture is not left behind when the
      // copy asked for with it cannot be made, nor when EXE, read or not, is no popup.
      {With(kChineseArguments, {"--preview", "p.png", "-o", "copy.exe", "missing.exe"}), 1,
       "missing.exe"},
      {With(kChineseArguments, {"--preview", "p.png", "-o", "folder", "prank.exe"}), 1,
       "folder: is a folder, not a regular file"},
      {With(kChineseArguments, {"--preview", "p.png", "missing.exe"}), 1, "missing.exe"},
      {{"--preview", "p.png", "prank.exe"}, 1, "prank.exe: carries no stamped texts"},
  };
  // Root writes into a folder without write permission; the case says nothing then.
  if (lockedHolds) {
    cases.push_back({With(kChineseArguments, {"--preview", "locked/p.png"}), 1, "locked/p.png"});
  }
  for (const Case& c : cases) {
    const Outcome outcome = RunStamp(folder, c.arguments);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.message << ": " << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
  }
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"prank.exe", "folder", "locked"}));
  EXPECT_TRUE(fs::is_empty(folder.Path() / "folder"));
  EXPECT_TRUE(fs::is_empty(folder.Path() / "locked"));
  fs::permissions(folder.Path() / "locked", fs::perms(0700));
}

// Each text on one line, whatever bytes it holds: a terminal is never steered and a reader of the
// output always finds three lines.
TEST(PrankStamp, ShowPrintsEachTextOnOneLineWithItsControlsEscaped) {
  TempFolder folder;
  const std::string image = Image();
  folder.Write("prank", image, 0,
               "\x1b]0;owned\x07\x1b[2J\0"s        // retitles and clears a terminal
               "one\r\ntwo\rover\ttab \\ back\0"s  // line breaks, a lone CR, a backslash
               "\xC4\xE3\xBA\xC3\x7F\x01\0"s +     // GBK, then DEL and a C0 byte
                   OffsetBytes(static_cast<std::uint32_t>(image.size())));
  const Outcome shown = RunStamp(folder, {"--show", "prank"});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out,
            "title: \\x1b]0;owned\\x07\\x1b[2J\n"
            "body: one\\r\\ntwo\\rover\\ttab \\\\ back\n"
            "signature: 你好\\x7f\\x01\n");
}

// A text of 128 MiB with no zero byte costs reading time, not memory: only what can show is kept,
// and the texts after it are still found. (Kept whole, it would take more than twice the bound.)
TEST(PrankStamp, ShowOfAHugeTextHoldsLittleMemory) {
  TempFolder folder;
  const fs::path copy = folder.Path() / "huge";
  {
    std::ofstream out(copy, std::ios::binary);
    out << "MZ" << PopupBuildMarker();
    const std::string megabyte(1 << 20, 'W');
    for (int i = 0; i < 128; ++i) out << megabyte;
    out << "\0body\0sig\0"s
        << OffsetBytes(static_cast<std::uint32_t>(2 + PopupBuildMarker().size()));
  }
  const Outcome shown = RunStamp(folder, {"--show", "huge"});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out,
            "title: " + std::string(kMostKeptTextBytes, 'W') + "\nbody: body\nsignature: sig\n");
  EXPECT_LT(shown.peakMemoryKiB, 64 * 1024) << "KiB at its peak";
}

// -o naming a symbolic link replaces the link with the copy and leaves what it pointed to alone.
TEST(PrankStamp, OutputThatIsASymbolicLinkIsReplacedByTheCopy) {
  TempFolder folder;
  const std::string image = Image();
  const fs::path input = folder.Write("prank", image);
  const fs::path target = folder.Write("target", "not to be touched");
  fs::create_symlink("target", folder.Path() / "link");
  fs::create_symlink("prank", folder.Path() / "self");

  for (const char* link : {"link", "self"}) {
    const Outcome outcome = RunStamp(folder, With(kChineseArguments, {"-o", link, "prank"}));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_FALSE(fs::is_symlink(folder.Path() / link)) << link;
    EXPECT_EQ(ReadAll(folder.Path() / link), kChineseGbk) << link;
  }
  EXPECT_EQ(ReadWhole(target), "not to be touched");
  EXPECT_EQ(ReadWhole(input), image);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"prank", "target", "link", "self"}));
}

// The copy reaches the disk before it is renamed into place, and the rename reaches it after:
// a power loss leaves either the old file or the whole copy, never an empty one.
TEST(PrankStamp, SyncsTheCopyBeforeTheRenameAndTheFolderAfter) {
  TempFolder folder;
  folder.Write("prank", Image());
  const Outcome traced = Finish(Start(
      folder,
      {"-qq", "-e", "trace=openat,fsync,fdatasync,rename,renameat,renameat2", "-o", "trace",
       PRANK_STAMP_EXE, "--title", "T", "--body", "B", "--signature", "S", "-o", "out", "prank"},
      // The leak check of the sanitized build cannot run under a tracer.
      {"strace"}, {"ASAN_OPTIONS=detect_leaks=0"}));
  ASSERT_EQ(traced.exitCode, 0) << traced.err;
  ASSERT_EQ(ReadAll(folder.Path() / "out"), (Texts{"T", "B", "S"}));

  // Which file each descriptor stands for, and the calls that make the copy durable, in order.
  std::map<std::string, std::string> opened;
  std::vector<std::string> steps;
  std::ifstream trace(folder.Path() / "trace");
  for (std::string line; std::getline(trace, line);) {
    const std::size_t quote = line.find('"');
    const std::size_t result = line.rfind("= ");
    if (line.starts_with("openat(") && quote != std::string::npos && result != std::string::npos) {
      const std::string name = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
      opened[line.substr(result + 2)] = name.find(".tmp") != std::string::npos ? "copy" : name;
    } else if (line.starts_with("fsync(") || line.starts_with("fdatasync(")) {
      const std::string fd = line.substr(line.find('(') + 1, line.find(')') - line.find('(') - 1);
      steps.push_back("sync " + (opened.contains(fd) ? opened[fd] : fd));
    } else if (line.starts_with("rename")) {
      steps.push_back("rename");
    }
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"sync copy", "rename", "sync ."}));
}

struct InterruptCase {
  const char* name;
  int signal;
};

void PrintTo(const InterruptCase& c, std::ostream* os) {
  *os << c.name;
}

class Interrupted : public ::testing::TestWithParam<InterruptCase> {};

// Interrupted while it writes the copy, it leaves nothing behind and ends by that signal, so that
// a shell or a script that started it sees that it was interrupted.
TEST_P(Interrupted, RemovesTheTemporaryCopyAndEndsByTheSignal) {
  TempFolder folder;
  // A sparse image of almost 2 GiB: copying it takes long enough to be caught at it, and it is
  // cut short long before much of it is written.
  folder.Write("big", "MZ" + PopupBuildMarker(), (1LL << 31) - 100);
  const Running running = Start(folder, With(kChineseArguments, {"-o", "out", "big"}));
  ASSERT_NE(running.pid, 0);
  bool writing = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!writing && std::chrono::steady_clock::now() < deadline) {
    for (const std::string& name : folder.Names()) writing = writing || name.starts_with(".out.");
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(running.pid, GetParam().signal);
  const Outcome outcome = Finish(running);
  ASSERT_TRUE(writing) << "no temporary copy was seen; " << outcome.err;
  EXPECT_EQ(outcome.signal, GetParam().signal)
      << "exit code " << outcome.exitCode << ", " << outcome.err;
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"big"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         ::testing::Values(InterruptCase{"Interrupt", SIGINT},
                                           InterruptCase{"Terminate", SIGTERM},
                                           InterruptCase{"HangUp", SIGHUP}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PrankStamp, HelpDescribesTheCommands) {
  TempFolder folder;
  const Outcome outcome = RunStamp(folder, {"--help"});
  EXPECT_EQ(outcome.exitCode, 0);
  for (const char* word :
       {"--title", "--body", "--signature", "-o OUT", "--show", "-stamped", "symbolic link",
        "escaped", "--preview PNG", "transparent", "--version", "Cyrillic"}) {
    EXPECT_NE(outcome.out.find(word), std::string::npos) << word;
  }
}

// Nothing but a regular file is ever replaced, by root either: a device, a FIFO, a socket, a
// folder and a symbolic link to one of them, named as the copy or as the picture, are refused by
// name and left as they were, and nothing is written.
TEST(PrankStamp, ReplacesNothingButARegularFile) {
  TempFolder folder;
  folder.Write("prank", Image());
  ASSERT_EQ(mkfifo((folder.Path() / "fifo").c_str(), 0600), 0);
  fs::create_directory(folder.Path() / "folder");
  fs::create_symlink("fifo", folder.Path() / "to-fifo");
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (folder.Path() / "socket").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::vector<std::pair<std::string, std::string>> targets = {
      {"fifo", "fifo: is a FIFO, not a regular file; only a regular file is replaced"},
      {"folder", "folder: is a folder, not a regular file"},
      {"socket", "socket: is a socket, not a regular file"},
      {"to-fifo", "to-fifo: points to a FIFO, not a regular file"},
  };
  // Only root makes a device: a node like /dev/null's, which a rename would have removed.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(mknod((folder.Path() / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    targets.push_back({"device", "device: is a device, not a regular file"});
  }
  const std::set<std::string> before = folder.Names();

  for (const auto& [target, message] : targets) {
    for (const std::vector<std::string>& arguments :
         {With(kChineseArguments, {"-o", target, "prank"}),
          With(kChineseArguments, {"--preview", target}),
          With(kChineseArguments, {"--preview", "p.png", "-o", target, "prank"})}) {
      const Outcome outcome = RunStamp(folder, arguments);
      EXPECT_EQ(outcome.exitCode, 1) << target;
      EXPECT_NE(outcome.err.find(message), std::string::npos) << outcome.err;
    }
  }
  EXPECT_EQ(folder.Names(), before);
  struct stat status {};
  EXPECT_EQ(lstat((folder.Path() / "fifo").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(lstat((folder.Path() / "socket").c_str(), &status), 0);
  EXPECT_TRUE(S_ISSOCK(status.st_mode));
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "to-fifo"));
  EXPECT_TRUE(fs::is_empty(folder.Path() / "folder"));
  if (root) {
    EXPECT_EQ(lstat((folder.Path() / "device").c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(status.st_rdev, makedev(1, 3));
  }
  close(listening);
}

// "--preview -" writes the picture to standard output, and no file named "-".
TEST(PrankStamp, PreviewToStandardOutputIsThePicture) {
  TempFolder folder;
  folder.Write("prank", Image());
  ASSERT_EQ(RunStamp(folder, With(kChineseArguments, {"--preview", "p.png"})).exitCode, 0);
  const Outcome piped = RunStamp(folder, With(kChineseArguments, {"--preview", "-"}));
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(piped.out, ReadWhole(folder.Path() / "p.png"));
  const Outcome withCopy =
      RunStamp(folder, With(kChineseArguments, {"--preview", "-", "-o", "copy", "prank"}));
  EXPECT_EQ(withCopy.exitCode, 0) << withCopy.err;
  EXPECT_EQ(withCopy.out, piped.out);
  EXPECT_EQ(ReadAll(folder.Path() / "copy"), kChineseGbk);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"prank", "p.png", "copy"}));
}

// Only a build of the popup is stamped, shown or previewed; any other file is refused as such,
// and nothing is written.
TEST(PrankStamp, TakesOnlyABuildOfThePopup) {
  TempFolder folder;
  folder.Write("empty", "");
  folder.Write("passwd", "root:x:0:0:root:/root:/bin/bash\n");
  fs::copy_file("/bin/ls", folder.Path() / "ls");
  fs::copy_file(PRANK_STAMP_EXE, folder.Path() / "prank-stamp");
  // The marker inside a block's texts is no popup's.
  folder.Write("texts-only", "IMAGE", 0, "T\0"s + PopupBuildMarker() + "\0S\0"s + OffsetBytes(5));
  ASSERT_EQ(RunStamp(folder, With(kChineseArguments, {"--preview", "picture.png"})).exitCode, 0);
  const std::set<std::string> before = folder.Names();
  for (const char* file : {"empty", "passwd", "ls", "prank-stamp", "texts-only", "picture.png"}) {
    for (const std::vector<std::string>& arguments : {With(kChineseArguments, {"-o", "copy", file}),
                                                      {"--show", file},
                                                      {"--preview", "p.png", file}}) {
      const Outcome outcome = RunStamp(folder, arguments);
      EXPECT_EQ(outcome.exitCode, 1) << file;
      EXPECT_NE(outcome.err.find(std::string(file) + ": is neither prank-popup nor a copy of it"),
                std::string::npos)
          << outcome.err;
      EXPECT_EQ(outcome.out, "");
    }
  }
  EXPECT_EQ(folder.Names(), before);

  // The popup this build made: never stamped, it carries no texts to show; stamped, it does. It
  // is what the tool copies, run from the build tree, when no EXE is named.
  const Outcome unstamped = RunStamp(folder, {"--show", PRANK_POPUP_EXE});
  EXPECT_EQ(unstamped.exitCode, 1);
  EXPECT_NE(unstamped.err.find(": carries no stamped texts"), std::string::npos) << unstamped.err;
  EXPECT_EQ(unstamped.out, "");
  const Outcome stamped = RunStamp(folder, With(kChineseArguments, {"-o", "copy"}));
  ASSERT_EQ(stamped.exitCode, 0) << stamped.err;
  EXPECT_EQ(ReadAll(folder.Path() / "copy"), kChineseGbk);
  EXPECT_EQ(fs::file_size(folder.Path() / "copy"),
            fs::file_size(PRANK_POPUP_EXE) + BlockSize(kChineseGbk));
}

// Habits of command-line tools: a usage line when called with nothing, --version, --option=value,
// "--" before a file whose name starts with a dash, and output that could not be written is a
// failure; in both programs.
TEST(PrankStamp, KeepsTheHabitsOfCommandLineTools) {
  TempFolder folder;
  folder.Write("-prank", Image());

  const Outcome nothing = RunStamp(folder, {});
  EXPECT_EQ(nothing.exitCode, 2);
  EXPECT_EQ(nothing.out, "");
  EXPECT_TRUE(nothing.err.starts_with("Usage:\n  prank-stamp --title")) << nothing.err;
  EXPECT_NE(nothing.err.find("prank-stamp --help"), std::string::npos) << nothing.err;

  const Outcome version = RunStamp(folder, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "prank-stamp " PRANK_VERSION "\n");

  const Outcome attached = RunStamp(
      folder, {"--title=a=b", "--body=", "--signature", "--", "--output=copy", "--", "-prank"});
  ASSERT_EQ(attached.exitCode, 0) << attached.err;
  EXPECT_EQ(ReadAll(folder.Path() / "copy"), (Texts{"a=b", "", "--"}));

  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--show", "copy"}, {"--help"}, {"--version"}}) {
    const Outcome full = Finish(Start(folder, arguments, {PRANK_STAMP_EXE}, {}, "/dev/full"));
    EXPECT_EQ(full.exitCode, 1) << arguments[0];
    EXPECT_NE(full.err.find("prank-stamp: cannot write to standard output: No space left"),
              std::string::npos)
        << full.err;
  }

  // The popup answers these two and starts on nothing else it is given.
  const Outcome popupVersion = Finish(Start(folder, {"--version"}, {PRANK_POPUP_EXE}));
  EXPECT_EQ(popupVersion.exitCode, 0);
  EXPECT_EQ(popupVersion.out, "prank-popup " PRANK_VERSION "\n");
  const Outcome popupHelp = Finish(Start(folder, {"--help"}, {PRANK_POPUP_EXE}));
  EXPECT_EQ(popupHelp.exitCode, 0);
  EXPECT_TRUE(popupHelp.out.starts_with("Usage: prank-popup [--help | --version]\n"));
  const Outcome popupFull =
      Finish(Start(folder, {"--version"}, {PRANK_POPUP_EXE}, {}, "/dev/full"));
  EXPECT_EQ(popupFull.exitCode, 1);
  EXPECT_NE(popupFull.err.find("cannot write to standard output"), std::string::npos)
      << popupFull.err;
}

// A text the popup does not show whole is said on standard error, as the popup's own layout
// measures it, and the copy is written all the same.
TEST(PrankStamp, SaysWhatOfTheTextsDoesNotShow) {
  TempFolder folder;
  folder.Write("prank", Image());
  const auto warnings = [&](const std::string& title, const std::string& body,
                            const std::string& signature) {
    fs::remove(folder.Path() / "copy");
    const Outcome outcome = RunStamp(folder, {"--title", title, "--body", body, "--signature",
                                              signature, "-o", "copy", "prank"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(ReadAll(folder.Path() / "copy")[2], signature) << "no copy was written";
    return outcome.err;
  };
  EXPECT_EQ(warnings("System message", "You have won a prize.\nCome and see.", "Admin"), "");
  EXPECT_EQ(warnings("T", "1\n2\n3\n4\n5\n6\n7", "S"),
            "prank-stamp: warning: the body shows 4 of its 7 lines\n");
  EXPECT_EQ(warnings("T", std::string(300, 'x'), "S"),
            "prank-stamp: warning: the body is cut at the right where a word is wider than its "
            "box\n");

  // A one-line text is cut after the most of it that shows whole: that part alone fits, one
  // character more does not.
  const std::string signature = "The administrator";
  const std::string cut = warnings("T", "B", signature);
  const std::string start = "prank-stamp: warning: the signature is cut after '";
  ASSERT_TRUE(cut.starts_with(start) && cut.ends_with("'\n")) << cut;
  const std::string shown = cut.substr(start.size(), cut.size() - start.size() - 2);
  ASSERT_TRUE(signature.starts_with(shown) && shown.size() >= 5 && shown.size() < signature.size())
      << shown;
  EXPECT_EQ(warnings("T", "B", shown), "");
  EXPECT_NE(warnings("T", "B", signature.substr(0, shown.size() + 1)), "");

  // The title's, in Chinese, with the body's: one line each, in the order of the popup.
  const std::string both =
      warnings("系统消息：您的好友给您留言了，请注意查收。再来一些", "1\n2\n3\n4\n5\n6", "S");
  EXPECT_TRUE(both.starts_with("prank-stamp: warning: the title is cut after '系统消息")) << both;
  EXPECT_TRUE(both.ends_with("'\nprank-stamp: warning: the body shows 4 of its 6 lines\n")) << both;
}

}  // namespace
}  // namespace prank
