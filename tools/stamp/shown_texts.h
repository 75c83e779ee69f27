#pragma once

#include <filesystem>

#include "tools/stamp/stamp_texts.h"

namespace prank {

// The texts the popup `executable` was stamped with, read by the popup's own reader, in UTF-8
// with their line breaks as stored (CR LF): what a person making a copy starts from. A file that
// ends with no block, a popup never stamped, gives three empty texts, though the popup itself
// would show as texts whatever bytes its last four happen to point at. Throws StampFailed when
// the file cannot be opened or is no build of the popup.
Utf8Texts ShownTexts(const std::filesystem::path& executable);

}  // namespace prank
