#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/stamp/window_start.h"

namespace prank {

// The few things prank-stamp asks of the system's files and console whose way differs on Windows.

// `path` created and opened for writing in binary, only if no file of that name exists: another
// file is never overwritten. Null when it cannot be created, with errno EEXIST when the name is
// taken.
std::FILE* CreateNewFile(const std::filesystem::path& path);

// Writes UTF-8 text to `stream`. A Windows console shows bytes in its own code page, never UTF-8
// for certain, so there the text goes to it as UTF-16; everywhere else, and into files and pipes,
// the bytes go as they are.
void WriteUtf8(std::FILE* stream, std::string_view utf8);

// Whose console the process has. On Windows a console that lists this process alone was made for
// it (a double-click, a drop) and one that lists others too is a shell's; no console at all (Wine
// started from a Unix shell) is no shell's either. Everywhere else, always a shell's: the window
// is Windows' alone.
ConsoleOwner ThisProcessConsole();

// The arguments the process was started with, without its own name, in UTF-8. Windows hands a
// program's `main` its arguments in the code page of the system, or of the manifest where the
// system honours it (Windows 10 1903 and later), and a character that code page lacks is lost;
// there they are read from the command line as the system keeps it, in UTF-16.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Renames `from` over `to`, replacing the file there. Nullopt when done; otherwise why not, in
// the system's own words, with what the user can do about it where there is something to do.
std::optional<std::string> RenameOver(const std::filesystem::path& from,
                                      const std::filesystem::path& to);

// Where this program's own executable is, whole; nullopt when the system does not say.
std::optional<std::filesystem::path> OwnExecutable();

}  // namespace prank
