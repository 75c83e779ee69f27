#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace prank {

// How prank-stamp was started, as far as choosing between its command line and its window goes.
enum class ConsoleOwner {
  Shared,  // a console that a shell also uses: someone typed the command
  Own,     // a console made for this process alone, or none: started from the desktop
};

// A start that opens the stamping window rather than running the command line.
struct WindowStart {
  // The file dropped on the executable, when one was.
  std::optional<std::filesystem::path> droppedCopy;
};

// The window is opened for a start from the desktop with no arguments (a double-click) or with a
// single argument naming an existing regular file (a copy dropped on the executable). Any other
// start, and every start from a shell, is the command line's, which keeps its usage messages.
std::optional<WindowStart> WindowStartFor(std::span<const std::string_view> arguments,
                                          ConsoleOwner console);

// The popup copied when none is named (the window's when none was dropped, the command line's
// without EXE): "prank-popup" with prank-stamp's own extension, beside it (prank-stamp.exe gives
// prank-popup.exe), as they are installed; or, for a prank-stamp run where the build left it, in
// the tools/stamp folder of a build, the popup of the same build, in its app folder. Nullopt when
// neither is a regular file.
std::optional<std::filesystem::path> PopupBeside(const std::filesystem::path& stampExecutable);

}  // namespace prank
