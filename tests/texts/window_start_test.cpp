/*
 * Tests two decisions made at start. WindowStartFor takes the arguments and the console's owner
 * and decides whether to open the window and which file it was given. PopupBeside looks for a
 * popup file next to the tool's own path. Each test builds a fresh TempFolder of real files and
 * folders, so the results depend on what exists on disk and not only on the names.
 */
#include "tools/stamp/window_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/texts/temp_folder.h"

namespace prank {
namespace {

using prank::testing::TempFolder;

// Started with `arguments` in a folder that holds two files, copy.exe and other.exe, and a folder;
// "{folder}" in an argument stands for that folder's path.
struct StartCase {
  const char* name;
  // Own stands for a start from the desktop and Shared for one typed in a shell, as the case names
  // show.
  ConsoleOwner console;
  std::vector<std::string> arguments;
  bool opensWindow;
  const char* dropped;  // the file the window copies, or null
  friend void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }
};

class StartTable : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartTable, OpensTheWindowOnlyForADesktopStartWithNothingOrOneFile) {
  const StartCase& c = GetParam();
  TempFolder folder;
  folder.Write("copy.exe", "MZ");
  folder.Write("other.exe", "MZ");
  std::filesystem::create_directory(folder.Path() / "folder");
  std::vector<std::string> arguments;
  for (std::string argument : c.arguments) {
    // Only the first "{folder}" in an argument is replaced; 8 is that marker's length.
    if (const auto at = argument.find("{folder}"); at != std::string::npos) {
      argument.replace(at, 8, folder.Path().string());
    }
    arguments.push_back(argument);
  }
  // The views point into arguments, which must outlive the call to WindowStartFor.
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());

  const std::optional<WindowStart> start = WindowStartFor(views, c.console);

  // ASSERT rather than EXPECT, so a mismatch stops the test before start is dereferenced.
  ASSERT_EQ(start.has_value(), c.opensWindow);
  if (!start) return;
  if (c.dropped) {
    EXPECT_EQ(start->droppedCopy, folder.Path() / c.dropped);
  } else {
    EXPECT_FALSE(start->droppedCopy.has_value());
  }
}

// Only DoubleClicked and CopyDropped open the window: an own console with no argument, or with one
// argument naming an existing regular file. A shared console, a missing file, a folder, two files,
// an option or a command all leave the command line in charge.
INSTANTIATE_TEST_SUITE_P(
    Starts, StartTable,
    ::testing::Values(
        StartCase{"DoubleClicked", ConsoleOwner::Own, {}, true, nullptr},
        StartCase{"CopyDropped", ConsoleOwner::Own, {"{folder}/copy.exe"}, true, "copy.exe"},
        // Typed in a shell, the command line keeps its usage message and its errors.
        StartCase{"TypedWithoutArguments", ConsoleOwner::Shared, {}, false, nullptr},
        StartCase{"TypedWithAFile", ConsoleOwner::Shared, {"{folder}/copy.exe"}, false, nullptr},
        StartCase{"MissingFile", ConsoleOwner::Own, {"{folder}/gone.exe"}, false, nullptr},
        StartCase{"FolderDropped", ConsoleOwner::Own, {"{folder}/folder"}, false, nullptr},
        StartCase{"TwoFilesDropped",
                  ConsoleOwner::Own,
                  {"{folder}/copy.exe", "{folder}/other.exe"},
                  false,
                  nullptr},
        StartCase{"AnOption", ConsoleOwner::Own, {"--help"}, false, nullptr},
        StartCase{"ACommand", ConsoleOwner::Own, {"--show", "{folder}/copy.exe"}, false, nullptr}),
    [](const ::testing::TestParamInfo<StartCase>& param) { return std::string(param.param.name); });

struct BesideCase {
  const char* name;
  const char* stamp;                 // prank-stamp's own file name
  std::vector<const char*> files;    // the regular files beside it
  std::vector<const char*> folders;  // the folders beside it
  const char* found;                 // the popup found, or null
  friend void PrintTo(const BesideCase& c, std::ostream* out) { *out << c.name; }
};

class BesideTable : public ::testing::TestWithParam<BesideCase> {};

TEST_P(BesideTable, FindsThePopupOfTheSameKindBesideTheTool) {
  const BesideCase& c = GetParam();
  TempFolder folder;
  // The tool's own file is written too, so PopupBeside is asked about a path that exists.
  folder.Write(c.stamp, "MZ");
  for (const char* file : c.files) folder.Write(file, "MZ");
  for (const char* sub : c.folders) std::filesystem::create_directory(folder.Path() / sub);

  const std::optional<std::filesystem::path> popup = PopupBeside(folder.Path() / c.stamp);

  if (c.found) {
    EXPECT_EQ(popup, folder.Path() / c.found);
  } else {
    EXPECT_EQ(popup, std::nullopt);
  }
}

// A popup is found only under the name matching the tool's own: prank-popup.exe beside
// prank-stamp.exe, and prank-popup beside prank-stamp. A file with the other form of name, a name
// with more after it, or a folder of the right name does not count.
INSTANTIATE_TEST_SUITE_P(
    Folders, BesideTable,
    ::testing::Values(
        BesideCase{"WindowsNames", "prank-stamp.exe", {"prank-popup.exe"}, {}, "prank-popup.exe"},
        BesideCase{"NamesWithoutExtension", "prank-stamp", {"prank-popup"}, {}, "prank-popup"},
        BesideCase{"OnlyAnotherKind", "prank-stamp.exe", {"prank-popup"}, {}, nullptr},
        BesideCase{"OnlyACopy", "prank-stamp.exe", {"prank-popup-stamped.exe"}, {}, nullptr},
        BesideCase{"AFolderOfThatName", "prank-stamp.exe", {}, {"prank-popup.exe"}, nullptr},
        BesideCase{"Nothing", "prank-stamp.exe", {}, {}, nullptr}),
    [](const ::testing::TestParamInfo<BesideCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace prank
