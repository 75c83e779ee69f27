/*
 * Outside Windows the answer simply goes to standard output through WriteAnswer.
 */
#include "platform/command_answer.h"

namespace prank {

int PrintAnswer(std::string_view text) {
  return WriteAnswer(text);
}

}  // namespace prank
