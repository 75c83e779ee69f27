#include <string>
#include <string_view>

#include "platform/command_answer.h"
#include "platform/native_platform.h"
#include "platform/start_failure.h"
#include "popup/popup_program.h"

namespace {

// prank-stamp stamps a file only when it holds these bytes: the mark of a build of the popup.
constexpr char kBuildMarker[] = "\x02prank-popup build, stampable\x03";

constexpr char kHelp[] =
    "Usage: prank-popup [--help | --version]\n"
    "\n"
    "Shows a notification popup in the lower-right corner of the screen. It slides\n"
    "up, holds for 16 minutes 40 seconds, slides away and comes back a day later;\n"
    "Alt+F4 ends it. Its title, body and signature are the texts prank-stamp wrote\n"
    "into this file. Any other argument is ignored.\n";

}  // namespace

// The composition root: the backend this executable was built with, and the popup on it.
int main(int argc, char** argv) {
  // Stored through a volatile pointer, so that neither the compiler nor the linker's removal of
  // unused sections can leave the marker out.
  const char* volatile marker = kBuildMarker;
  static_cast<void>(marker);

  // Only these two are answered; the popup takes no other argument and starts whatever it is given.
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help") return prank::PrintAnswer(kHelp);
  if (first == "--version") return prank::PrintAnswer("prank-popup " PRANK_VERSION "\n");

  std::string error;
  const auto platform = prank::CreateNativePlatform(error);
  if (!platform) {
    prank::ReportStartFailure(error);
    return 1;
  }
  return prank::RunPrankPopup(*platform);
}
