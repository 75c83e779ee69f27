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
  ReadOnlyFile file = OpenExecutableFile(executable).file;
  if (!CarriesTextBlock(file, executable)) return texts;
  ReadAppendedTexts(std::move(file), [&texts](AppendedText which, std::string_view gbk) {
    std::string& text = which == AppendedText::Title  ? texts.title
                        : which == AppendedText::Body ? texts.body
                                                      : texts.signature;
    text = GbkToUtf8(gbk);
  });
  return texts;
}

}  // namespace prank
