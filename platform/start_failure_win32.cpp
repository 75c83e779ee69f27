#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/start_failure.h"
#include "platform/wide_text.h"

namespace prank {

void ReportStartFailure(std::string_view what) {
  // Seen when the program is started from a console or under Wine; a program with windows
  // started from Explorer has nowhere to write, so the box is what its user sees.
  std::fprintf(stderr, "prank-popup: %.*s\n", static_cast<int>(what.size()), what.data());
  const std::wstring text = L"prank-popup could not start: " + WideFromUtf8(what) + L".";
  MessageBoxW(nullptr, text.c_str(), L"prank-popup", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace prank
