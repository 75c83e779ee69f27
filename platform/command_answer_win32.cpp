#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/command_answer.h"
#include "platform/wide_text.h"

namespace prank {
namespace {

bool HasHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

int PrintAnswer(std::string_view text) {
  // Redirected output, a pipe, or a console given on purpose: written there as it is.
  if (HasHandle(STD_OUTPUT_HANDLE)) return WriteAnswer(text);
  // cmd and PowerShell start a program with windows without a console and return to their prompt
  // at once: the answer goes to the console they run in, after the prompt, as such programs'
  // answers do.
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stdout) == 0) {
      if (!HasHandle(STD_ERROR_HANDLE)) freopen_s(&reopened, "CONOUT$", "w", stderr);
      return WriteAnswer(text);
    }
  }
  const std::wstring wide = WideFromUtf8(text);
  MessageBoxW(nullptr, wide.c_str(), L"prank-popup", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
  return 0;
}

}  // namespace prank
