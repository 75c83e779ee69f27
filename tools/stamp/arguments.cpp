#include "tools/stamp/arguments.h"

#include <string>

#include "texts/appended_texts.h"
#include "tools/stamp/utf8_path.h"

namespace prank {

static_assert(kMostKeptTextBytes == 16 * 1024, "the help below says how much of a text shows");

const char kStampUsage[] =
    "Usage:\n"
    "  prank-stamp --title TITLE --body BODY --signature SIGNATURE [-o OUT] EXE\n"
    "  prank-stamp --title TITLE --body BODY --signature SIGNATURE --preview PNG [-o OUT] [EXE]\n"
    "  prank-stamp --preview PNG EXE\n"
    "  prank-stamp --show EXE\n"
    "  prank-stamp --help\n"
    "\n"
    "Makes a copy of the popup EXE that shows the given texts, shows the texts a copy holds,\n"
    "or draws the popup as a copy shows it.\n"
    "\n"
    "  --title, --body, --signature\n"
    "        the three texts, in UTF-8; all three are needed, an empty text is \"\". They are\n"
    "        written in GBK (code page 936); a text with a character GBK has no code for is\n"
    "        refused and nothing is written. Line breaks are written as CR LF.\n"
    "  -o OUT, --output OUT\n"
    "        where the copy goes. Without it the copy is EXE's name with \"-stamped\" before\n"
    "        the extension, beside EXE (prank.exe gives prank-stamped.exe). EXE itself is only\n"
    "        changed when OUT names it. OUT gets EXE's permissions; it is written to a\n"
    "        temporary file beside it first, flushed to disk and then renamed into place,\n"
    "        so OUT is always either what it was or the whole copy. When OUT is a\n"
    "        symbolic link, the link itself is replaced by the copy, a regular file; the\n"
    "        file it pointed to is left as it was. On Linux, interrupted by Ctrl+C, SIGTERM\n"
    "        or SIGHUP, it removes the temporary file before it ends.\n"
    "  --show\n"
    "        prints the title, body and signature that EXE shows, each on one line, in\n"
    "        UTF-8, with control characters escaped so that the output is safe on a\n"
    "        terminal: \\r, \\n, \\t, \\xHH for the others, \\u0080 to \\u009f, and \\\\ for\n"
    "        a backslash. Of a text longer than 16 KiB, only its first 16 KiB are shown,\n"
    "        as in the popup.\n"
    "  --preview PNG\n"
    "        writes a picture of the popup fully raised, as it shows on a display at its usual\n"
    "        size, drawn by the popup's own code: outside its outline the picture is\n"
    "        transparent. With the three texts, it shows them and no copy is made, unless -o\n"
    "        is given as well: then the copy of EXE is stamped too, the picture written\n"
    "        first. EXE is only needed, and only read, with -o. With EXE and no texts, it\n"
    "        shows the texts EXE holds. PNG is written as OUT is, through a temporary file.\n"
    "  --help\n"
    "        prints this text.\n"
    "\n"
    "A copy that already holds texts has them replaced, not added to. EXE must be a regular\n"
    "file smaller than 2 GiB.\n"
    "\n"
    "Exit status: 0 on success, 1 when a text or a file is refused, 2 for a wrong command line.\n";

namespace {

void SetOnce(std::optional<std::string>& slot, std::string_view option, std::string_view value) {
  if (slot) throw UsageError(std::string(option) + " is given twice");
  slot = std::string(value);
}

}  // namespace

StampToolCommand ParseStampArguments(std::span<const std::string_view> arguments) {
  std::optional<std::string> title, body, signature, output;
  std::optional<std::filesystem::path> executable;
  std::optional<std::string> preview;
  bool show = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "-h") return HelpCommand{};
    if (argument == "--show") {
      show = true;
      continue;
    }
    std::optional<std::string>* slot = argument == "--title"                        ? &title
                                       : argument == "--body"                       ? &body
                                       : argument == "--signature"                  ? &signature
                                       : argument == "-o" || argument == "--output" ? &output
                                       : argument == "--preview"                    ? &preview
                                                                                    : nullptr;
    if (slot) {
      // The value is taken as it is, even when it starts with a dash.
      if (i + 1 == arguments.size()) throw UsageError(std::string(argument) + " needs a value");
      SetOnce(*slot, argument, arguments[++i]);
      continue;
    }
    if (argument.starts_with("-") && argument != "-") {
      throw UsageError("unknown option " + std::string(argument));
    }
    if (executable) throw UsageError("more than one EXE given: " + std::string(argument));
    executable = PathFromUtf8(argument);
  }

  const bool anyText = title || body || signature;
  if (show) {
    if (anyText || output || preview) {
      throw UsageError("--show takes no texts, no output and no preview, only EXE");
    }
    if (!executable) throw UsageError("no EXE given");
    return ShowCommand{*executable};
  }
  if (preview && !anyText) {
    if (output) throw UsageError("-o stamps a copy, which needs the three texts");
    if (!executable) throw UsageError("no EXE given");
    return PreviewCommand{PathFromUtf8(*preview), std::nullopt, *executable, std::nullopt};
  }
  for (const auto& [text, option] : {std::pair{&title, "--title"}, std::pair{&body, "--body"},
                                     std::pair{&signature, "--signature"}}) {
    if (!*text) throw UsageError(std::string(option) + " is missing");
  }
  const Utf8Texts texts{*title, *body, *signature};
  if (preview) {
    PreviewCommand command{PathFromUtf8(*preview), texts, std::nullopt, std::nullopt};
    if (output) {
      if (!executable) throw UsageError("no EXE given to stamp the copy from");
      command.output = PathFromUtf8(*output);
    }
    // Without -o EXE is not read: the texts are what the picture shows.
    if (executable) command.executable = *executable;
    return command;
  }
  if (!executable) throw UsageError("no EXE given");
  StampCommand command{texts, *executable, std::nullopt};
  if (output) command.output = PathFromUtf8(*output);
  return command;
}

}  // namespace prank
