/*
 * Writes an answer to standard output and flushes it at once, so a failing flush also yields exit
 * code 1 with a message.
 */
#include "platform/command_answer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace prank {

int WriteAnswer(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return 0;
  }
  std::fprintf(stderr, "prank-popup: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace prank
