#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace prank {

enum class AppendedText { Title, Body, Signature };

// The most of one text that is kept; the rest is read past to its zero byte and dropped, so a text
// of hundreds of megabytes costs reading time but no memory. The labels lay out at most 8 KiB of a
// text, far more than their boxes show; a one-line label drops line breaks before counting, so
// twice that keeps all it lays out unless 8 KiB of line breaks come first.
inline constexpr std::size_t kMostKeptTextBytes = 16 * 1024;

// Reads the three texts appended to the executable open in `file` and hands each to `setCaption`
// as soon as it has been read, title first. A text that cannot be read is handed over empty, one
// longer than kMostKeptTextBytes is handed over cut to that length; nothing is ever reported. The
// file is closed on return.
void ReadAppendedTexts(ReadOnlyFile file,
                       const std::function<void(AppendedText, std::string_view)>& setCaption);

// The same for the executable at `path`.
void ReadAppendedTexts(const std::string& path,
                       const std::function<void(AppendedText, std::string_view)>& setCaption);

}  // namespace prank
