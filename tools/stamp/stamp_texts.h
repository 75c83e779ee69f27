#pragma once

#include <stdexcept>
#include <string>

#include "tools/stamp/text_block.h"

namespace prank {

// The three texts as the user gives them, in UTF-8.
struct Utf8Texts {
  std::string title;
  std::string body;
  std::string signature;
};

// A text that cannot go into a block. The message names the text and the character concerned.
class TextRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The texts as the popup shows them: GBK, every line break written as CR LF, which is what the
// popup's text drawing breaks lines at. Throws TextRefused for a text that holds a character GBK
// has no code for, a zero character, or bytes that are not UTF-8; nothing is ever substituted.
BlockTexts PrepareBlockTexts(const Utf8Texts& texts);

}  // namespace prank
