/*
 * Cuts the window outline from the picture's non-key pixels via OutlineRuns; an empty picture
 * changes nothing.
 */
#include "popup/outline.h"

#include "platform/picture/outline.h"

namespace prank {

bool SetOutlineFromPicture(Platform& platform, const Bitmap& picture, Colour key) {
  if (picture.Empty()) return false;
  platform.SetOutline(OutlineRuns(picture, key));
  return true;
}

}  // namespace prank
