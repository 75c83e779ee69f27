#include "tools/stamp/shown_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/texts/temp_folder.h"
#include "tools/stamp/popup_marker.h"
#include "tools/stamp/stamp_copy.h"

namespace prank {
namespace {

using namespace std::string_literals;
using prank::testing::OffsetBytes;
using prank::testing::TempFolder;

void ExpectTexts(const Utf8Texts& got, const Utf8Texts& expected) {
  EXPECT_EQ(got.title, expected.title);
  EXPECT_EQ(got.body, expected.body);
  EXPECT_EQ(got.signature, expected.signature);
}

// What the window's fields are filled with: a block's GBK texts in UTF-8, the body's CR LF kept,
// which is how a multi-line field takes its line breaks.
TEST(ShownTexts, AreTheBlocksTextsInUtf8WithTheirLineBreaksAsStored) {
  TempFolder folder;
  const std::string image = "IMAGE" + PopupBuildMarker();
  const auto copy = folder.Write("copy.exe", image, 0,
                                 "\xcf\xb5\xcd\xb3\0one\r\ntwo\0\xca\xf0\xc3\xfb\0"s +
                                     OffsetBytes(static_cast<std::uint32_t>(image.size())));
  ExpectTexts(ShownTexts(copy), {"系统", "one\r\ntwo", "署名"});
}

// What the window saves, read back as the window reads it when the copy is opened again.
TEST(ShownTexts, GiveBackWhatWasStampedWithLineBreaksAsCrLf) {
  TempFolder folder;
  const auto popup = folder.Write("prank-popup.exe", "IMAGE" + PopupBuildMarker());
  const auto copy = folder.Path() / "copy.exe";
  StampCopy(popup, copy, PrepareBlockTexts({"你好 & bye", "a\nb\r\nc", ""}));
  ExpectTexts(ShownTexts(copy), {"你好 & bye", "a\r\nb\r\nc", ""});
}

// A popup as built: the popup would read its texts from wherever its last four bytes point (here
// its first bytes, "MZ"), but nothing was ever stamped there.
TEST(ShownTexts, OfAPopupNeverStampedAreEmpty) {
  TempFolder folder;
  const auto popup =
      folder.Write("prank-popup.exe", "MZ\x90\0\x03\0"s + PopupBuildMarker() + "\0\0\0\0"s);
  ExpectTexts(ShownTexts(popup), {"", "", ""});
}

// A file that cannot be opened, and one that is no popup (a read-me chosen by mistake), are
// refused, naming the file.
TEST(ShownTexts, OfAFileThatIsNoPopupAreRefusedNamingIt) {
  TempFolder folder;
  folder.Write("README-windows.txt", "Make your own copy\r\n");
  for (const auto& [name, message] :
       {std::pair{"gone.exe", "gone.exe"},
        std::pair{"README-windows.txt", "README-windows.txt: is neither prank-popup nor a copy"}}) {
    try {
      ShownTexts(folder.Path() / name);
      ADD_FAILURE() << "no error for " << name;
    } catch (const StampFailed& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace prank
