/*
 * Builds the program and its single window on the stack, then runs it to exit.
 */
#include "popup/popup_program.h"

#include "app/program.h"
#include "popup/popup_window.h"

namespace prank {

int RunPrankPopup(Platform& platform) {
  Program program(platform);
  PopupWindow window(program);
  return program.Run(window);
}

}  // namespace prank
