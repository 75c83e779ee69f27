#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gbk.h"
#include "preview/preview.h"
#include "texts/appended_texts.h"
#include "tools/stamp/arguments.h"
#include "tools/stamp/escaped_text.h"
#include "tools/stamp/fit_warnings.h"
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

namespace fs = std::filesystem;

enum ExitCode { kSuccess = 0, kRefused = 1, kWrongUsage = 2 };

void PrintError(const std::string& message) {
  WriteUtf8(stderr, "prank-stamp: " + message + "\n");
}

// Said once the copy or the picture is written: what of the texts the popup will not show.
void WarnOfWhatDoesNotFit(const BlockTexts& texts) {
  TextFitMeasure measure;
  for (const std::string& warning : FitWarnings(measure, texts)) {
    WriteUtf8(stderr, "prank-stamp: warning: " + warning + "\n");
  }
}

// The popup named, or the one installed beside prank-stamp.
fs::path PopupToCopy(const std::optional<fs::path>& given) {
  if (given) return *given;
  const std::optional<fs::path> self = OwnExecutable();
  if (self) {
    if (const std::optional<fs::path> beside = PopupBeside(*self)) return *beside;
  }
  const fs::path name = fs::path("prank-popup") += self ? self->extension() : fs::path();
  throw StampFailed("no EXE given, and no " + Utf8FromPath(name) + " beside prank-stamp" +
                    (self ? " in " + Utf8FromPath(self->parent_path()) : std::string()) +
                    ": name the popup to copy");
}

// The texts exactly as the popup reads them from `popup`, through the popup's own reader; a file
// that ends with no block is refused, since what the popup would show then are stray bytes.
PreviewTexts StampedTexts(OpenedPopup popup) {
  if (!popup.Stamped()) {
    throw StampFailed(Utf8FromPath(popup.path) + ": carries no stamped texts");
  }
  PreviewTexts texts;
  ReadAppendedTexts(std::move(popup.file), [&texts](AppendedText which, std::string_view gbk) {
    (which == AppendedText::Title  ? texts.title
     : which == AppendedText::Body ? texts.body
                                   : texts.signature) = std::string(gbk);
  });
  return texts;
}

// The texts in UTF-8, each on a line of its own with its control characters escaped: safe to
// print on a terminal, and parseable.
int Show(const ShowCommand& command) {
  const PreviewTexts texts = StampedTexts(OpenPopup(PopupToCopy(command.executable)));
  for (const auto& [name, gbk] : {std::pair{"title", &texts.title}, std::pair{"body", &texts.body},
                                  std::pair{"signature", &texts.signature}}) {
    WriteUtf8(stdout, std::string(name) + ": " + EscapeControls(GbkToUtf8(*gbk)) + "\n");
  }
  return kSuccess;
}

int Stamp(const StampCommand& command) {
  const BlockTexts texts = PrepareBlockTexts(command.texts);
  OpenedPopup popup = OpenPopup(PopupToCopy(command.executable));
  CheckCopyable(popup);
  const fs::path output = command.output.value_or(DefaultStampedPath(popup.path));
  const fs::perms permissions = popup.permissions;
  PendingFile copy(output);
  WriteCopy(std::move(popup), texts, copy);
  copy.Commit(permissions);
  WarnOfWhatDoesNotFit(texts);
  return kSuccess;
}

int Preview(const PreviewCommand& command) {
  std::optional<BlockTexts> given;
  if (command.texts) given = PrepareBlockTexts(*command.texts);
  std::optional<OpenedPopup> popup;
  if (command.ReadsExecutable()) popup = OpenPopup(PopupToCopy(command.executable));
  const bool toStandardOutput = command.picture == "-";
  if (!toStandardOutput) CheckReplaceable(command.picture);
  if (command.output) {
    CheckCopyable(*popup);
    CheckReplaceable(*command.output);
  }
  const PreviewTexts texts = given ? PreviewTexts{given->title, given->body, given->signature}
                                   : StampedTexts(std::move(*popup));
  const std::string png = EncodePng(PreviewRenderer().Render(texts));

  // Both files whole beside their places before either is put in place.
  std::optional<PendingFile> picture;
  if (!toStandardOutput) {
    picture.emplace(command.picture);
    picture->Write(png);
  }
  std::optional<PendingFile> copy;
  std::optional<fs::perms> permissions;
  if (command.output) {
    permissions = popup->permissions;
    copy.emplace(*command.output);
    WriteCopy(std::move(*popup), *given, *copy);
  }
  if (toStandardOutput) WriteToStandardOutput(png);
  if (picture) picture->Commit(std::nullopt);
  if (copy) copy->Commit(permissions);
  if (given) WarnOfWhatDoesNotFit(*given);
  return kSuccess;
}

int Dispatch(const StampToolCommand& command) {
  if (std::holds_alternative<HelpCommand>(command)) {
    WriteUtf8(stdout, kStampUsage);
    return kSuccess;
  }
  if (std::holds_alternative<VersionCommand>(command)) {
    WriteUtf8(stdout, "prank-stamp " PRANK_VERSION "\n");
    return kSuccess;
  }
  if (const auto* show = std::get_if<ShowCommand>(&command)) return Show(*show);
  if (const auto* preview = std::get_if<PreviewCommand>(&command)) return Preview(*preview);
  return Stamp(std::get<StampCommand>(command));
}

int Run(std::span<const std::string_view> arguments) {
  if (arguments.empty()) {
    WriteUtf8(stderr, kStampShortUsage);
    return kWrongUsage;
  }
  int status = kSuccess;
  try {
    status = Dispatch(ParseStampArguments(arguments));
  } catch (const UsageError& error) {
    PrintError(std::string(error.what()) + " (see prank-stamp --help)");
    return kWrongUsage;
  } catch (const std::exception& error) {
    PrintError(error.what());
    return kRefused;
  }
  // What was printed must have arrived: a full disk or a closed pipe is a failure too.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    PrintError(std::string("cannot write to standard output: ") +
               (errno ? std::strerror(errno) : "write error"));
    return kRefused;
  }
  return status;
}

}  // namespace
}  // namespace prank

int main(int argc, char** argv) {
  const std::vector<std::string> given = prank::CommandLineArguments(argc, argv);
  const std::vector<std::string_view> arguments(given.begin(), given.end());
#ifdef _WIN32
  // Started from the desktop, the tool opens its window; typed in a shell, it stays a command.
  if (const auto start = prank::WindowStartFor(arguments, prank::ThisProcessConsole())) {
    return prank::RunStampWindow(*start);
  }
#endif
  return prank::Run(arguments);
}
