#pragma once

#include <string>
#include <vector>

#include "preview/text_fit.h"
#include "tools/stamp/text_block.h"

namespace prank {

// What of the texts a copy will not show, measured as the popup lays them out, in words: one
// warning for each text that does not fit its label, in the order title, body, signature ("the
// body shows 4 of its 7 lines", "the signature is cut after 'The administrat'"). Empty when every
// text shows whole.
std::vector<std::string> FitWarnings(TextFitMeasure& measure, const BlockTexts& texts);

}  // namespace prank
