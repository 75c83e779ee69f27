#include "platform/win32/win32_platform.h"

#include "platform/native_platform.h"
#include "platform/text/text_drawer.h"

namespace prank {

namespace {

// Classes of this process only; a second platform in the same process finds them registered.
bool RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                         HBRUSH background) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

std::unique_ptr<Win32Platform> Win32Platform::Start(std::string& error) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // No CS_DBLCLKS: a second press is a press like the first. The face colour is never seen, as
  // the face covers the whole window, but it is what a window shows before its first paint.
  if (!RegisterWindowClass(instance, kPopupClass, WindowProcedure,
                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)) ||
      !RegisterWindowClass(instance, kOwnerClass, WindowProcedure, nullptr)) {
    error = "the window classes could not be registered";
    return nullptr;
  }
  return std::make_unique<Win32Platform>(instance);
}

Win32Platform::Win32Platform(HINSTANCE instance)
    : instance_(instance),
      arrowCursor_(LoadCursorA(nullptr, IDC_ARROW)),
      handCursor_(LoadCursorA(nullptr, IDC_HAND)) {}

Win32Platform::~Win32Platform() {
  DestroyWindow();
  text_.reset();
}

std::unique_ptr<Platform> CreateNativePlatform(std::string& error) {
  return Win32Platform::Start(error);
}

}  // namespace prank
