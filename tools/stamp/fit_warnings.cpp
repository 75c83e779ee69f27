/*
 * Measures the title, body and signature with the popup's own layout and turns each text that does
 * not fit into one warning. A text measured in lines reports its hidden lines and words cut at the
 * right. A one-line text reports where it stops.
 */
#include "tools/stamp/fit_warnings.h"

#include <tuple>
#include <utility>

#include "platform/gbk.h"
#include "tools/stamp/escaped_text.h"

namespace prank {

std::vector<std::string> FitWarnings(TextFitMeasure& measure, const BlockTexts& texts) {
  std::vector<std::string> warnings;
  // The order of the tuples fixes the order of the warnings. The texts are reached through
  // pointers.
  for (const auto& [which, name, text] :
       {std::tuple{AppendedText::Title, "title", &texts.title},
        std::tuple{AppendedText::Body, "body", &texts.body},
        std::tuple{AppendedText::Signature, "signature", &texts.signature}}) {
    const TextFit fit = measure.Measure(which, *text);
    if (fit.fits) continue;
    const std::string the = std::string("the ") + name;
    // A positive line count marks a text laid out in lines. Otherwise the text is a single label
    // and only what it shows is known.
    if (fit.lines > 0) {
      std::string warning;
      if (fit.linesShown < fit.lines) {
        warning = the + " shows " + std::to_string(fit.linesShown) + " of its " +
                  std::to_string(fit.lines) + " lines";
      }
      // With 4 of 7 lines shown and a word cut, the two parts join as "the body shows 4 of its 7
      // lines, and is cut at the right where a word is wider than its box".
      if (fit.cutAtRight) {
        warning += warning.empty() ? the + " is cut at the right" : ", and is cut at the right";
        warning += " where a word is wider than its box";
      }
      warnings.push_back(warning);
      continue;
    }
    // One line: the line breaks the label leaves out are left out here too.
    std::string shown = fit.shown;
    std::erase_if(shown, [](char c) { return c == '\r' || c == '\n'; });
    warnings.push_back(shown.empty()
                           ? the + " does not show at all"
                           : the + " is cut after '" + EscapeControls(GbkToUtf8(shown)) + "'");
  }
  return warnings;
}

}  // namespace prank
