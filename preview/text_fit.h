#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "texts/appended_texts.h"

namespace prank {

// How much of one text the popup shows in its label, at the popup's own size.
struct TextFit {
  bool fits = true;
  // A text of several lines (the body): the lines it takes, and how many of them show whole. A
  // line is counted when it shows ink, so trailing empty lines take none.
  int lines = 0;
  int linesShown = 0;
  // A word wider than the label, which the popup does not break, is cut at its right edge.
  bool cutAtRight = false;
  // A one-line text (the title, the signature) that is cut: the part of it that shows whole, GBK.
  std::string shown;
};

// Measures texts as the popup lays them out: in each label's box, cut by the label's parents, with
// the text drawing the popup itself uses, at scale 1. What shows is judged from the pixels drawn,
// so a text fits exactly when the popup draws all of it. Holds the text drawing set up between
// calls; not for two threads at once.
class TextFitMeasure {
 public:
  TextFitMeasure();
  ~TextFitMeasure();
  TextFitMeasure(const TextFitMeasure&) = delete;
  TextFitMeasure& operator=(const TextFitMeasure&) = delete;

  // `gbk` as the copy's block holds it (line breaks as CR LF), shown in the label of `which`. Only
  // what the popup keeps of a text (kMostKeptTextBytes) is measured.
  TextFit Measure(AppendedText which, std::string_view gbk);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace prank
