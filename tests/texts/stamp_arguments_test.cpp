#include "tools/stamp/arguments.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace prank {
namespace {

// A command as a line of text, so a table compares whole commands: which one, and every field.
std::string Describe(const StampToolCommand& command) {
  const auto path = [](const std::optional<std::filesystem::path>& p) {
    return p ? p->generic_string() : std::string("-");
  };
  const auto texts = [](const std::optional<Utf8Texts>& t) {
    return t ? "[" + t->title + "|" + t->body + "|" + t->signature + "]" : std::string("-");
  };
  if (std::holds_alternative<HelpCommand>(command)) return "help";
  if (std::holds_alternative<VersionCommand>(command)) return "version";
  if (const auto* show = std::get_if<ShowCommand>(&command)) {
    return "show " + path(show->executable);
  }
  if (const auto* stamp = std::get_if<StampCommand>(&command)) {
    return "stamp " + texts(stamp->texts) + " " + path(stamp->executable) + " -o " +
           path(stamp->output);
  }
  const auto& preview = std::get<PreviewCommand>(command);
  return "preview " + preview.picture.generic_string() + " " + texts(preview.texts) + " " +
         path(preview.executable) + " -o " + path(preview.output);
}

struct ParseCase {
  std::vector<std::string_view> arguments;
  std::string command;  // Describe()'s line, or "error: " and a part of the message
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  for (const std::string_view argument : c.arguments) *os << argument << ' ';
}

class Arguments : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Arguments, GiveTheCommandOrSayWhatIsWrong) {
  const ParseCase& c = GetParam();
  try {
    EXPECT_EQ(Describe(ParseStampArguments(c.arguments)), c.command);
  } catch (const UsageError& error) {
    ASSERT_TRUE(c.command.starts_with("error: ")) << "refused: " << error.what();
    EXPECT_NE(std::string(error.what()).find(c.command.substr(7)), std::string::npos)
        << error.what();
  }
}

#define TEXTS "--title", "T", "--body", "B", "--signature", "S"

INSTANTIATE_TEST_SUITE_P(
    Commands, Arguments,
    ::testing::Values(
        ParseCase{{"--help"}, "help"}, ParseCase{{"--show", "a.exe"}, "show a.exe"},
        ParseCase{{TEXTS, "a.exe"}, "stamp [T|B|S] a.exe -o -"},
        ParseCase{{TEXTS, "-o", "b.exe", "a.exe"}, "stamp [T|B|S] a.exe -o b.exe"},
        // A picture of given texts: no copy, and no EXE needed, unless -o asks for a copy too.
        ParseCase{{TEXTS, "--preview", "p.png"}, "preview p.png [T|B|S] - -o -"},
        ParseCase{{TEXTS, "--preview", "p.png", "a.exe"}, "preview p.png [T|B|S] a.exe -o -"},
        ParseCase{{"--preview", "p.png", TEXTS, "-o", "b.exe", "a.exe"},
                  "preview p.png [T|B|S] a.exe -o b.exe"},
        // A picture of what a copy holds.
        ParseCase{{"--preview", "p.png", "a.exe"}, "preview p.png - a.exe -o -"},
        ParseCase{{"a.exe", "--preview", "-"}, "preview - - a.exe -o -"},
        // Without EXE, the popup installed beside the tool.
        ParseCase{{"--preview", "p.png"}, "preview p.png - - -o -"},
        ParseCase{{"--preview", "p.png", "-o", "b.exe", "a.exe"}, "error: three texts"},
        ParseCase{{TEXTS, "--preview", "p.png", "-o", "b.exe"}, "preview p.png [T|B|S] - -o b.exe"},
        ParseCase{{"--preview", "p.png", "--title", "T", "a.exe"}, "error: --body is missing"},
        ParseCase{{"--preview"}, "error: --preview needs a value"},
        ParseCase{{"--preview", "p.png", "--preview", "q.png", "a.exe"}, "error: twice"},
        ParseCase{{"--show", "--preview", "p.png", "a.exe"}, "error: --show"},
        ParseCase{{TEXTS}, "stamp [T|B|S] - -o -"}, ParseCase{{"--show"}, "show -"},
        ParseCase{{TEXTS, "a.exe", "b.exe"}, "error: more than one EXE"},
        ParseCase{{TEXTS, "--colour", "a.exe"}, "error: unknown option --colour"},
        ParseCase{{"--version"}, "version"},
        // A value after "=", which may be empty or hold "=" itself.
        ParseCase{{"--title=T", "--body=", "--signature=a=b", "--output=b.exe", "a.exe"},
                  "stamp [T||a=b] a.exe -o b.exe"},
        ParseCase{{"--preview=-", "--show=x"}, "error: --show takes no value"},
        ParseCase{{"--colour=red"}, "error: unknown option --colour"},
        ParseCase{{"--title=T", TEXTS}, "error: --title is given twice"},
        // After "--" every argument is EXE; "-" is the standard output only for the picture.
        ParseCase{{TEXTS, "--", "-a.exe"}, "stamp [T|B|S] -a.exe -o -"},
        ParseCase{{TEXTS, "--", "-a.exe", "--help"}, "error: more than one EXE"},
        ParseCase{{TEXTS, "--preview", "-", "-o", "b.exe"}, "preview - [T|B|S] - -o b.exe"},
        ParseCase{{TEXTS, "-o", "-", "a.exe"}, "error: -o - is refused"}));

#undef TEXTS

// The help is read in an 80-column terminal or console, and speaks of the system it runs on.
TEST(Help, FitsEightyColumnsAndSpeaksOfItsOwnSystem) {
  for (const char* text : {kStampUsage, kStampShortUsage}) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 80u) << line;
    }
  }
  const std::string help = kStampUsage;
#ifdef _WIN32
  for (const char* unix : {"symbolic link", "SIGTERM", "FIFO", "prank-popup-stamped\n"}) {
    EXPECT_EQ(help.find(unix), std::string::npos) << unix;
  }
  EXPECT_NE(help.find("prank-popup-stamped.exe"), std::string::npos);
  EXPECT_NE(help.find("double-click"), std::string::npos);
#else
  EXPECT_EQ(help.find(".exe"), std::string::npos);
  EXPECT_NE(help.find("symbolic link"), std::string::npos);
#endif
}

}  // namespace
}  // namespace prank
