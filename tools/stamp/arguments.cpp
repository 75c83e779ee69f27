/*
 * Holds the stamp tool's usage texts and turns its command line into one of the command variants.
 * ParseStampArguments first reads every argument, putting option values into optional slots and
 * taking at most one EXE path. Only then does it check how they combine. Help and version return
 * as soon as they are seen; --show excludes every other option; --preview without texts previews
 * the EXE's own texts; otherwise all three texts are needed, for either a stamp or a preview of
 * them. Every refusal is thrown as a UsageError.
 */
#include "tools/stamp/arguments.h"

#include <string>

#include "texts/appended_texts.h"
#include "tools/stamp/utf8_path.h"

namespace prank {

// Ties the "16 KiB" in the help text to the constant: if the constant changes, the build fails
// until the help is updated.
static_assert(kMostKeptTextBytes == 16 * 1024, "the help below says how much of a text shows");

#ifdef _WIN32
// On Windows the file names shown in the help carry the .exe suffix.
#define PRANK_POPUP_FILE "prank-popup.exe"
#define PRANK_STAMPED_FILE "prank-popup-stamped.exe"
#define PRANK_STAMP_FILE "prank-stamp.exe"
#else
#define PRANK_POPUP_FILE "prank-popup"
#define PRANK_STAMPED_FILE "prank-popup-stamped"
#define PRANK_STAMP_FILE "prank-stamp"
#endif

// Shared by the short and the full usage, so that both list the same command forms.
#define PRANK_USAGE_LINES                                                          \
  "Usage:\n"                                                                       \
  "  prank-stamp --title TITLE --body BODY --signature SIGNATURE [-o OUT] [EXE]\n" \
  "  prank-stamp --title TITLE --body BODY --signature SIGNATURE --preview PNG\n"  \
  "              [-o OUT] [EXE]\n"                                                 \
  "  prank-stamp --preview PNG [EXE]\n"                                            \
  "  prank-stamp --show [EXE]\n"                                                   \
  "  prank-stamp --help | --version\n"

// Adjacent string literals join at compile time, so both texts are plain constant arrays.
const char kStampShortUsage[] = PRANK_USAGE_LINES "Run prank-stamp --help for more.\n";

// Platform-specific sentences are chosen by preprocessor lines placed between the literals.
const char kStampUsage[] = PRANK_USAGE_LINES
    "\n"
    "Makes a copy of the popup EXE that shows the given texts, prints the texts a\n"
    "copy holds, or draws the popup as a copy shows it. Without EXE, the\n" PRANK_POPUP_FILE
    " beside " PRANK_STAMP_FILE
    " is used.\n"
#ifdef _WIN32
    "Started from the desktop (a double-click, or a copy dropped on it), it opens a\n"
    "window that does the same.\n"
#endif
    "\n"
    "  --title TITLE, --body BODY, --signature SIGNATURE\n"
    "        the three texts, in UTF-8; all three are needed, an empty text is \"\".\n"
    "        They are written in GBK (code page 936), which holds Chinese, Japanese\n"
    "        kana, Cyrillic, Greek and ASCII, but not Korean, emoji or most accented\n"
    "        Latin letters: every character it has no code for is named, and nothing\n"
    "        is written. Line breaks are written as CR LF. A text that does not fit\n"
    "        the popup is written all the same, with a warning of what shows.\n"
    "  -o OUT, --output OUT\n"
    "        where the copy goes. Without it, EXE's name with \"-stamped\" before the\n"
    "        extension, in the current folder (" PRANK_POPUP_FILE
    " gives\n"
    "        " PRANK_STAMPED_FILE
    "). OUT gets EXE's permissions. It is written to a\n"
    "        temporary file beside it first, flushed to disk and then renamed into\n"
    "        place, so OUT is always either what it was or the whole copy. Only a\n"
    "        regular file is ever replaced: a folder or a device is\n"
#ifdef _WIN32
    "        refused. A file another program holds open cannot be replaced.\n"
#else
    "        refused, and so is a FIFO or a socket. When OUT is a symbolic link,\n"
    "        the link itself is replaced by the copy; the file it pointed to is left\n"
    "        as it was. Interrupted by Ctrl+C, SIGTERM or SIGHUP, it removes the\n"
    "        temporary file before it ends.\n"
#endif
    "  --show\n"
    "        prints the title, body and signature that EXE shows, each on one line,\n"
    "        in UTF-8, with control characters escaped so that the output is safe\n"
    "        on a terminal: \\r, \\n, \\t, \\xHH for the others, \\u0080 to \\u009f,\n"
    "        and \\\\ for a backslash. Of a text longer than 16 KiB, only its first\n"
    "        16 KiB are shown, as in the popup.\n"
    "  --preview PNG\n"
    "        writes a picture of the popup fully raised, as a display at its usual\n"
    "        size shows it, drawn by the popup's own code and transparent outside\n"
    "        its outline; PNG \"-\" is standard output. With the three texts it shows\n"
    "        them and makes no copy unless -o is given too; without texts it shows\n"
    "        those EXE holds. PNG is written as OUT is.\n"
    "  --help, --version\n"
    "        prints this text, or the version.\n"
    "\n"
    "An option takes its value as the next argument or after \"=\" (--title=TITLE);\n"
    "after \"--\" an argument is EXE even when it starts with \"-\". EXE must be a\n"
    "build of prank-popup (for Linux or for Windows) smaller than 2 GiB; a copy\n"
    "that already holds texts has them replaced. Every text and every file is\n"
    "checked before anything is written, so a command that fails writes nothing.\n"
    "\n"
    "Exit status: 0 on success, also when a text does not fit; 1 when a text or a\n"
    "file is refused or cannot be written; 2 for a wrong command line.\n";

namespace {

// A second value for the same slot is refused instead of replacing the first.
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
  // Once this is set, every later argument, even "-x" or "--title", is taken as EXE.
  bool onlyFiles = false;  // after "--"
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    // A lone "-" is not an option, so it is taken as EXE.
    if (!onlyFiles && argument.starts_with("-") && argument != "-") {
      if (argument == "--") {
        onlyFiles = true;
        continue;
      }
      // --name=value: the value is all after the first "=", which may be empty.
      std::optional<std::string_view> attached;
      // Only long options split at "=": "-o=x" stays whole and is then refused as an unknown
      // option.
      if (const std::size_t equals = argument.find('=');
          argument.starts_with("--") && equals != std::string_view::npos) {
        // "--title=" gives an empty title, and "--title=a=b" gives the title "a=b".
        attached = argument.substr(equals + 1);
        argument = argument.substr(0, equals);
      }
      // Both spellings of the output option share one slot, so "-o a --output b" counts as giving
      // it twice.
      std::optional<std::string>* slot = argument == "--title"                        ? &title
                                         : argument == "--body"                       ? &body
                                         : argument == "--signature"                  ? &signature
                                         : argument == "-o" || argument == "--output" ? &output
                                         : argument == "--preview"                    ? &preview
                                                                                      : nullptr;
      if (slot) {
        // A value that follows is taken as it is, even when it starts with a dash.
        if (!attached && i + 1 == arguments.size()) {
          throw UsageError(std::string(argument) + " needs a value");
        }
        SetOnce(*slot, argument, attached ? *attached : arguments[++i]);
        continue;
      }
      const bool flag = argument == "--help" || argument == "-h" || argument == "--version" ||
                        argument == "--show";
      // An unknown long option is named without its "=" part, since argument was cut there.
      if (!flag) throw UsageError("unknown option " + std::string(argument));
      if (attached) throw UsageError(std::string(argument) + " takes no value");
      // Help and version end parsing at once: arguments before them have been checked, arguments
      // after them never are.
      if (argument == "--help" || argument == "-h") return HelpCommand{};
      if (argument == "--version") return VersionCommand{};
      // Only --show is left at this point; giving it twice is not refused.
      show = true;
      continue;
    }
    // Only one positional argument is accepted.
    if (executable) throw UsageError("more than one EXE given: " + std::string(argument));
    executable = PathFromUtf8(argument);
  }

  // Compares the value as given, so "-o -" and "--output=-" are both refused, while "-" for
  // --preview is left for standard output.
  if (output == "-") {
    throw UsageError("-o - is refused: a copy is a program file, name the file it goes to");
  }
  // These checks run after the whole command line is read, so the order of the options does not
  // change which combination is accepted.
  const bool anyText = title || body || signature;
  if (show) {
    if (anyText || output || preview) {
      throw UsageError("--show takes no texts, no output and no preview, only EXE");
    }
    return ShowCommand{executable};
  }
  // A preview without texts takes the texts from EXE, so the check that all three are given is
  // skipped.
  if (preview && !anyText) {
    if (output) throw UsageError("-o stamps a copy, which needs the three texts");
    // Neither texts nor an output path: those fields stay empty.
    return PreviewCommand{PathFromUtf8(*preview), std::nullopt, executable, std::nullopt};
  }
  // Names the first missing text in the order title, body, signature; an empty argument list also
  // ends here, with "--title is missing".
  for (const auto& [text, option] : {std::pair{&title, "--title"}, std::pair{&body, "--body"},
                                     std::pair{&signature, "--signature"}}) {
    if (!*text) throw UsageError(std::string(option) + " is missing");
  }
  // The texts stay in UTF-8 here; nothing is converted yet.
  const Utf8Texts texts{*title, *body, *signature};
  std::optional<std::filesystem::path> outputPath;
  if (output) outputPath = PathFromUtf8(*output);
  // Texts given together with --preview make a preview, which also stamps a copy only if -o set
  // outputPath.
  if (preview) return PreviewCommand{PathFromUtf8(*preview), texts, executable, outputPath};
  // Without a preview, an absent output leaves outputPath empty for the command to choose.
  return StampCommand{texts, executable, outputPath};
}

}  // namespace prank
