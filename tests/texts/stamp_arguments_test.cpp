#include "tools/stamp/arguments.h"

#include <gtest/gtest.h>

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
  if (const auto* show = std::get_if<ShowCommand>(&command)) {
    return "show " + show->executable.generic_string();
  }
  if (const auto* stamp = std::get_if<StampCommand>(&command)) {
    return "stamp " + texts(stamp->texts) + " " + stamp->executable.generic_string() + " -o " +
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
        ParseCase{{"--preview", "p.png"}, "error: no EXE"},
        ParseCase{{"--preview", "p.png", "-o", "b.exe", "a.exe"}, "error: three texts"},
        ParseCase{{TEXTS, "--preview", "p.png", "-o", "b.exe"}, "error: no EXE"},
        ParseCase{{"--preview", "p.png", "--title", "T", "a.exe"}, "error: --body is missing"},
        ParseCase{{"--preview"}, "error: --preview needs a value"},
        ParseCase{{"--preview", "p.png", "--preview", "q.png", "a.exe"}, "error: twice"},
        ParseCase{{"--show", "--preview", "p.png", "a.exe"}, "error: --show"},
        ParseCase{{TEXTS}, "error: no EXE"}, ParseCase{{"--show"}, "error: no EXE"},
        ParseCase{{TEXTS, "a.exe", "b.exe"}, "error: more than one EXE"},
        ParseCase{{TEXTS, "--colour", "a.exe"}, "error: unknown option --colour"}));

#undef TEXTS

}  // namespace
}  // namespace prank
