#pragma once

#include <filesystem>

#include "tools/stamp/stamp_texts.h"

namespace prank {

// The texts the popup `executable` shows, read by the popup's own reader, in UTF-8 with their
// line breaks as stored (CR LF). A file that holds no texts gives three empty ones. Throws
// StampFailed when the file cannot be opened.
Utf8Texts ShownTexts(const std::filesystem::path& executable);

}  // namespace prank
