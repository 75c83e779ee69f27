#include "platform/win32/win32_platform.h"

#include <algorithm>
#include <cstring>

namespace prank {

namespace {

// The window's face before the program presents anything: the system's face colour.
Pixel FaceColour() {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  return MakePixel(GetRValue(face), GetGValue(face), GetBValue(face));
}

// A region made of `outline`'s rectangles, in one call rather than one combination per rectangle.
HRGN RegionFrom(const std::vector<Rect>& outline) {
  RGNDATAHEADER header{};
  header.dwSize = sizeof header;
  header.iType = RDH_RECTANGLES;
  std::vector<RECT> rectangles;
  rectangles.reserve(outline.size());
  RECT bounds{0, 0, 0, 0};
  for (const Rect& r : outline) {
    if (r.Empty()) continue;
    const RECT part{r.x, r.y, r.Right(), r.Bottom()};
    if (rectangles.empty()) {
      bounds = part;
    } else {
      UnionRect(&bounds, &bounds, &part);
    }
    rectangles.push_back(part);
  }
  header.nCount = static_cast<DWORD>(rectangles.size());
  header.nRgnSize = static_cast<DWORD>(rectangles.size() * sizeof(RECT));
  header.rcBound = bounds;
  std::vector<unsigned char> data(sizeof header + header.nRgnSize);
  std::memcpy(data.data(), &header, sizeof header);
  if (!rectangles.empty()) {
    std::memcpy(data.data() + sizeof header, rectangles.data(), header.nRgnSize);
  }
  return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                         reinterpret_cast<const RGNDATA*>(data.data()));
}

// An icon of `picture`, opaque all over. Null when the system cannot make one.
HICON IconFrom(const Bitmap& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.Width();
  info.bmiHeader.biHeight = -picture.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // An all-zero mask: every pixel is the colour's. (The colour's alpha bytes are all zero, which
  // tells the system to go by the mask.)
  const HBITMAP mask = CreateBitmap(picture.Width(), picture.Height(), 1, 1, nullptr);
  HICON icon = nullptr;
  if (colour && mask) {
    std::memcpy(bits, picture.Pixels().data(), picture.Pixels().size() * sizeof(Pixel));
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ initial = SelectObject(dc, mask);
    PatBlt(dc, 0, 0, picture.Width(), picture.Height(), BLACKNESS);
    SelectObject(dc, initial);
    DeleteDC(dc);
    ICONINFO parts{};
    parts.fIcon = TRUE;
    parts.hbmMask = mask;
    parts.hbmColor = colour;
    icon = CreateIconIndirect(&parts);
  }
  if (colour) DeleteObject(colour);
  if (mask) DeleteObject(mask);
  return icon;
}

}  // namespace

int Win32Platform::DoScreenWidth() {
  return GetSystemMetrics(SM_CXSCREEN);
}

int Win32Platform::DoScreenHeight() {
  return GetSystemMetrics(SM_CYSCREEN);
}

bool Win32Platform::DoOpenWindow(int width, int height, WindowHandler& handler) {
  if (window_ || width <= 0 || height <= 0) return false;
  face_ = std::make_unique<FaceDib>(width, height, FaceColour());
  owner_ = CreateWindowExW(WS_EX_TOOLWINDOW, kOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, instance_, this);
  // Borderless, captionless and without a system menu; hidden until the program shows it.
  window_ = CreateWindowExW(0, kPopupClass, L"", WS_POPUP, (ScreenWidth() - width) / 2,
                            (ScreenHeight() - height) / 2, width, height, owner_, nullptr,
                            instance_, this);
  if (!owner_ || !window_ || !face_->Valid()) {
    if (window_) ::DestroyWindow(window_);
    if (owner_) ::DestroyWindow(owner_);
    face_.reset();
    return false;
  }
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  size_ = {width, height};
  cursor_ = PointerShape::Arrow;
  handler_ = &handler;
  return true;
}

void Win32Platform::DoDestroyWindow() {
  handler_ = nullptr;
  // The timers go with the window, and so do its messages still queued.
  if (window_) ::DestroyWindow(window_);
  if (owner_) ::DestroyWindow(owner_);
  ReleaseWindowResources();
}

void Win32Platform::ReleaseWindowResources() {
  face_.reset();
  if (icon_) DestroyIcon(icon_);
  icon_ = nullptr;
}

Rect Win32Platform::DoWindowRect() {
  RECT r{};
  if (!GetWindowRect(window_, &r)) return {};
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Win32Platform::DoMoveWindow(int left, int top) {
  // MoveWindow keeps the z-order and does not activate.
  if (window_) ::MoveWindow(window_, left, top, size_.x, size_.y, TRUE);
}

void Win32Platform::DoShowWindow(bool visible) {
  if (visible == IsWindowVisible()) return;
  ::ShowWindow(window_, visible ? SW_SHOW : SW_HIDE);
}

bool Win32Platform::DoIsWindowVisible() {
  return window_ && ::IsWindowVisible(window_);
}

void Win32Platform::DoSetOutline(const std::vector<Rect>& outline) {
  const HRGN region = RegionFrom(outline);
  // The system owns the region once it is set.
  if (region && !SetWindowRgn(window_, region, TRUE)) DeleteObject(region);
}

void Win32Platform::DoSetCursor(PointerShape shape) {
  cursor_ = shape;
  // The program asks on a pointer movement over the window, which has had its WM_SETCURSOR
  // already: the new shape shows at once.
  ::SetCursor(shape == PointerShape::Hand ? handCursor_ : arrowCursor_);
}

void Win32Platform::DoSetCapture() {
  if (moving_) return;
  captureWanted_ = true;
  // Without a button down the system hands a window the pointer only while it is over the
  // window, so holding it would tell nothing more: the leaving is what tells the program. With
  // the left button down the window holds it for real, here or at the press (see the window
  // procedure).
  TRACKMOUSEEVENT leave{};
  leave.cbSize = sizeof leave;
  leave.dwFlags = TME_LEAVE;
  leave.hwndTrack = window_;
  TrackMouseEvent(&leave);
  if (GetKeyState(VK_LBUTTON) < 0) ::SetCapture(window_);
}

void Win32Platform::DoReleaseCapture() {
  captureWanted_ = false;
  if (window_ && GetCapture() == window_) ::ReleaseCapture();
}

void Win32Platform::DoBeginInteractiveMove(Point grabbed) {
  // As a press on a caption would: only while the left button is still held, as it was when the
  // message being handled was made.
  if (!IsWindowVisible() || moving_ || GetKeyState(VK_LBUTTON) >= 0) return;
  // Our own move rather than the system's (WM_NCLBUTTONDOWN on the caption): the system's runs a
  // modal loop, and a wait that a tick starts inside it would take the loop's pointer messages,
  // the release included, and leave the window stuck to the pointer. Ours are ordinary messages,
  // followed by whichever of our loops takes them.
  ::SetCapture(window_);
  moving_ = true;
  moveGrab_ = {grabbed.x, grabbed.y};
  // Where the pointer is now: the moves made since the press may already have been taken.
  POINT at{};
  GetCursorPos(&at);
  ScreenToClient(window_, &at);
  FollowOwnMove(at);
}

bool Win32Platform::PartOfOwnMove(const MSG& native) const {
  return moving_ && native.hwnd == window_ &&
         (native.message == WM_MOUSEMOVE || native.message == WM_LBUTTONUP);
}

void Win32Platform::FollowOwnMove(POINT at) {
  ClientToScreen(window_, &at);
  MoveWindow(at.x - moveGrab_.x, at.y - moveGrab_.y);
}

void Win32Platform::EndOwnMove() {
  moving_ = false;
  if (GetCapture() == window_) ::ReleaseCapture();
}

void Win32Platform::DoPresent(const Bitmap& face, const Rect& area) {
  if (!face_) return;
  const Rect part = area.Intersect(face.Bounds()).Intersect(face_->Bounds());
  if (part.Empty()) return;
  face_->Update(face, part);
  if (!IsWindowVisible()) return;  // painted from the face when it shows
  if (const HDC dc = GetDC(window_)) {
    face_->Paint(dc, part);
    ReleaseDC(window_, dc);
  }
}

void Win32Platform::DoSetIcon(const Bitmap& icon) {
  const HICON made = icon.Empty() ? nullptr : IconFrom(icon);
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made));
  if (icon_) DestroyIcon(icon_);
  icon_ = made;
}

}  // namespace prank
