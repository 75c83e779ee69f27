#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace prank {

enum class AppendedText { Title, Body, Signature };

// Reads the three texts appended to the executable at `path` and hands each to `setCaption` as soon
// as it has been read, title first. A text that cannot be read is handed over empty; nothing is
// ever reported.
void ReadAppendedTexts(const std::string& path,
                       const std::function<void(AppendedText, std::string_view)>& setCaption);

}  // namespace prank
