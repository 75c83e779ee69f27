/*
 * Opens the file as a popup, which refuses anything that is not a build of it. If the file is
 * stamped, the popup's reader hands each text to a callback that converts it from GBK into the
 * matching field.
 */
#include "tools/stamp/shown_texts.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/gbk.h"
#include "texts/appended_texts.h"
#include "tools/stamp/stamp_copy.h"

namespace prank {

Utf8Texts ShownTexts(const std::filesystem::path& executable) {
  Utf8Texts texts;
  OpenedPopup popup = OpenPopup(executable);
  // An unstamped popup gives three empty texts rather than the stray bytes its end would point at.
  if (!popup.Stamped()) return texts;
  // The file is moved into the reader, so the popup cannot be read again after this.
  ReadAppendedTexts(std::move(popup.file), [&texts](AppendedText which, std::string_view gbk) {
    std::string& text = which == AppendedText::Title  ? texts.title
                        : which == AppendedText::Body ? texts.body
                                                      : texts.signature;
    text = GbkToUtf8(gbk);
  });
  return texts;
}

}  // namespace prank
