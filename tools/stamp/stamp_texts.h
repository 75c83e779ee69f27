#pragma once

#include <array>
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

// Texts that cannot go into a block. The message names, for each text refused, every character
// concerned and where it is.
class TextRefused : public std::runtime_error {
 public:
  // Which of title, body and signature are refused, in that order.
  TextRefused(const std::string& message, std::array<bool, 3> refused)
      : std::runtime_error(message), refused_(refused) {}
  const std::array<bool, 3>& Refused() const { return refused_; }

 private:
  std::array<bool, 3> refused_;
};

// The texts as the popup shows them: GBK, every line break written as CR LF, which is what the
// popup's text drawing breaks lines at. Throws TextRefused for texts that hold characters GBK has
// no code for, a zero character, or bytes that are not UTF-8, all named at once; nothing is ever
// substituted.
BlockTexts PrepareBlockTexts(const Utf8Texts& texts);

// The texts as PrepareBlockTexts gives them, but with a mark, a white square, for each character
// it would refuse: what a preview shows while a text holds one, so that it follows what is typed.
BlockTexts MarkedBlockTexts(const Utf8Texts& texts);

}  // namespace prank
