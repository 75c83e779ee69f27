#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gbk.h"
#include "preview/preview.h"
#include "texts/appended_texts.h"
#include "tools/stamp/arguments.h"
#include "tools/stamp/escaped_text.h"
#include "tools/stamp/preview_png.h"
#include "tools/stamp/stamp_copy.h"
#include "tools/stamp/stamp_texts.h"
#include "tools/stamp/system_files.h"
#include "tools/stamp/utf8_path.h"
#include "tools/stamp/window_start.h"

#ifdef _WIN32
#include "tools/stamp/stamp_window.h"
#endif

namespace prank {
namespace {

enum ExitCode { kSuccess = 0, kRefused = 1, kWrongUsage = 2 };

void PrintError(const std::string& message) {
  WriteUtf8(stderr, "prank-stamp: " + message + "\n");
}

// The texts exactly as the popup reads them, through the popup's own reader, in UTF-8, each on a
// line of its own with its control characters escaped: safe to print on a terminal, and parseable.
int Show(const ShowCommand& command) {
  // The popup shows empty texts for a file it cannot open; here that is worth saying.
  ReadAppendedTexts(
      OpenExecutableFile(command.executable).file, [](AppendedText which, std::string_view gbk) {
        const char* name = which == AppendedText::Title  ? "title"
                           : which == AppendedText::Body ? "body"
                                                         : "signature";
        WriteUtf8(stdout, std::string(name) + ": " + EscapeControls(GbkToUtf8(gbk)) + "\n");
      });
  return kSuccess;
}

int Stamp(const StampCommand& command) {
  const BlockTexts texts = PrepareBlockTexts(command.texts);
  const std::filesystem::path output =
      command.output.value_or(DefaultStampedPath(command.executable));
  StampCopy(command.executable, output, texts);
  return kSuccess;
}

// The texts as the popup would read them from the copy: the popup's own reader, which keeps what
// the popup keeps of each.
PreviewTexts TextsOfCopy(const std::filesystem::path& executable) {
  PreviewTexts texts;
  ReadAppendedTexts(OpenExecutableFile(executable).file,
                    [&texts](AppendedText which, std::string_view gbk) {
                      (which == AppendedText::Title  ? texts.title
                       : which == AppendedText::Body ? texts.body
                                                     : texts.signature) = std::string(gbk);
                    });
  return texts;
}

int Preview(const PreviewCommand& command) {
  std::optional<BlockTexts> given;
  if (command.texts) given = PrepareBlockTexts(*command.texts);
  const PreviewTexts texts = given ? PreviewTexts{given->title, given->body, given->signature}
                                   : TextsOfCopy(*command.executable);
  const std::string png = EncodePng(PreviewRenderer().Render(texts));
  WriteWholeFile(command.picture, png);
  if (command.output) StampCopy(*command.executable, *command.output, *given);
  return kSuccess;
}

int Run(std::span<const std::string_view> arguments) {
  try {
    const StampToolCommand command = ParseStampArguments(arguments);
    if (std::holds_alternative<HelpCommand>(command)) {
      std::fputs(kStampUsage, stdout);
      return kSuccess;
    }
    if (const auto* show = std::get_if<ShowCommand>(&command)) return Show(*show);
    if (const auto* preview = std::get_if<PreviewCommand>(&command)) return Preview(*preview);
    return Stamp(std::get<StampCommand>(command));
  } catch (const UsageError& error) {
    PrintError(std::string(error.what()) + " (see prank-stamp --help)");
    return kWrongUsage;
  } catch (const std::exception& error) {
    PrintError(error.what());
    return kRefused;
  }
}

}  // namespace
}  // namespace prank

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
#ifdef _WIN32
  // Started from the desktop, the tool opens its window; typed in a shell, it stays a command.
  if (const auto start = prank::WindowStartFor(arguments, prank::ThisProcessConsole())) {
    return prank::RunStampWindow(*start);
  }
#endif
  return prank::Run(arguments);
}
