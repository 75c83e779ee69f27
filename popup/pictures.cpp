/*
 * Decodes each embedded asset into its own field. Each is decoded independently, so one that fails
 * leaves only its own bitmap empty.
 */
#include "popup/pictures.h"

#include "assets/embedded_assets.h"
#include "platform/picture/picture.h"

namespace prank {

Pictures Pictures::DecodeEmbedded() {
  return {
      .background = DecodePicture(assets::PopupBackground()),
      .titleBar = DecodePicture(assets::TitleBar()),
      .closeNormal = DecodePicture(assets::CloseNormal()),
      .closeHover = DecodePicture(assets::CloseHover()),
      .closePressed = DecodePicture(assets::ClosePressed()),
      .icon = DecodePicture(assets::AppIcon()),
  };
}

}  // namespace prank
