#include "popup/outline.h"

#include "platform/picture/outline.h"
#include "platform/picture/picture.h"

namespace prank {

bool SetOutlineFromPicture(Platform& platform, std::span<const std::uint8_t> picture, Colour key) {
  if (picture.empty()) return false;
  const Bitmap decoded = DecodePicture(picture);
  if (decoded.Empty()) return false;
  platform.SetOutline(OutlineRuns(decoded, key));
  return true;
}

}  // namespace prank
