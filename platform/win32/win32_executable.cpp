#include "platform/win32/win32_platform.h"

#include "platform/wide_text.h"

namespace prank {

std::string Win32Platform::DoExecutablePath() {
  // The path is read whole however long it is: a buffer that came back full may have been cut.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromWide(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace prank
