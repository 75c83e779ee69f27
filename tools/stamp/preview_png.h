#pragma once

#include <stdexcept>
#include <string>

#include "preview/preview.h"

namespace prank {

// A picture the system's imaging code could not encode.
class EncodingFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bytes of a PNG file of `picture`, 8 bits a channel with its alpha: Cairo's PNG writer on
// Linux, the Windows Imaging Component's PNG encoder on Windows, so the tool carries no encoder of
// its own. Throws EncodingFailed.
std::string EncodePng(const PreviewPicture& picture);

}  // namespace prank
