/*
 * Decides whether a start opens the window or runs the command line, and finds the popup
 * executable to copy. Both rely on IsRegularFile, which answers false instead of throwing.
 */
#include "tools/stamp/window_start.h"

#include <system_error>

#include "tools/stamp/utf8_path.h"

namespace prank {

namespace {

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code overload turns a missing or unreadable path into false rather than an
  // exception.
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<WindowStart> WindowStartFor(std::span<const std::string_view> arguments,
                                          ConsoleOwner console) {
  // A shell's console always keeps the command line.
  if (console == ConsoleOwner::Shared) return std::nullopt;
  if (arguments.empty()) return WindowStart{};
  // An option alone is never a drop, even where a file of that name exists.
  if (arguments.size() == 1 && !arguments[0].starts_with("-")) {
    const std::filesystem::path dropped = PathFromUtf8(arguments[0]);
    if (IsRegularFile(dropped)) return WindowStart{dropped};
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> PopupBeside(const std::filesystem::path& stampExecutable) {
  // The extension follows the stamp's own, so a name without an extension gives plain
  // "prank-popup".
  const std::filesystem::path name = std::filesystem::path("prank-popup") +=
      stampExecutable.extension();
  const std::filesystem::path folder = stampExecutable.parent_path();
  if (IsRegularFile(folder / name)) return folder / name;
  // Matches only a stamp run from a build's tools/stamp folder, and looks for the popup in that
  // build's app folder.
  if (folder.filename() == "stamp" && folder.parent_path().filename() == "tools") {
    const std::filesystem::path built = folder.parent_path().parent_path() / "app" / name;
    if (IsRegularFile(built)) return built;
  }
  return std::nullopt;
}

}  // namespace prank
