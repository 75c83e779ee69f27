// The Windows backend's window: what the system sees of the popup after each operation.

#include <string>
#include <vector>

#include "platform/file.h"
#include "tests/win32/win32_fixture.h"

namespace prank {
namespace {

using testing::Win32Test;

// A plain visible window of this thread, to hold the activation while the popup is moved.
class OtherWindow {
 public:
  // Created shown and made active, so that afterwards a test can check that the popup's operations
  // left the activation with this window.
  OtherWindow()
      : window_(CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                nullptr, nullptr, nullptr, nullptr)) {
    SetActiveWindow(window_);
  }
  ~OtherWindow() { ::DestroyWindow(window_); }
  // Copying is deleted because the destructor destroys the one window handle, and a copy would
  // destroy it a second time.
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;
  HWND Handle() const { return window_; }

 private:
  HWND window_;
};

// Delivers whatever the system queued for the windows (painting, activation).
void Settle(Platform& platform) {
  Message m;
  // Peeks before taking so that a Quit stops the loop without being delivered. The loop ends as
  // soon as nothing more is waiting.
  while (platform.PeekAtMessage(m)) {
    if (m.type == MessageType::Quit || !platform.TakeMessage(m)) break;
    platform.DeliverMessage(m);
  }
}

TEST_F(Win32Test, ThePopupIsAHiddenBorderlessTopmostWindowOwnedByAHiddenToolWindow) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(popup_, GWL_STYLE));
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_VISIBLE));
  EXPECT_TRUE(GetWindowLongPtrW(popup_, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetWindowTextLengthW(popup_), 0);
  // Owned windows stay off the taskbar; the owner itself is a tool window that never shows.
  EXPECT_EQ(GetWindow(popup_, GW_OWNER), owner_);
  EXPECT_TRUE(GetWindowLongPtrW(owner_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(IsWindowVisible(owner_));

  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(platform_->ScreenWidth(), width);
  EXPECT_EQ(platform_->ScreenHeight(), height);
  // The popup is 254 × 173 and centred with integer division. On a 1920 × 1080 screen it starts at
  // (833, 453).
  EXPECT_EQ(platform_->WindowRect(), (Rect{(width - 254) / 2, (height - 173) / 2, 254, 173}));
  EXPECT_FALSE(platform_->IsWindowVisible());
}

TEST_F(Win32Test, MovesAreClampedKeepTheSizeAndNeverActivate) {
  platform_->ShowWindow(true);
  const OtherWindow other;
  // Without another window holding the activation, the checks below could not tell a move that
  // activates from one that does not.
  ASSERT_EQ(GetActiveWindow(), other.Handle());
  struct Case {
    Point to;
    Point expected;
  };
  // Moves are not kept on the screen, only within ±32627 on each axis: 40000 becomes 32627 and
  // −32628 becomes −32627, while −32627 itself stays.
  const Case cases[] = {
      {{100, 200}, {100, 200}},
      {{754, 768}, {754, 768}},  // below the bottom edge of the screen
      {{40000, -40000}, {32627, -32627}},
      {{-32628, 32628}, {-32627, 32627}},
      {{-32627, 32627}, {-32627, 32627}},
  };
  for (const Case& c : cases) {
    platform_->MoveWindow(c.to.x, c.to.y);
    EXPECT_EQ(platform_->WindowRect(), (Rect{c.expected.x, c.expected.y, 254, 173}));
    // Checked after every move rather than only the last, since any one of them could take the
    // activation.
    EXPECT_EQ(GetActiveWindow(), other.Handle());
  }
}

TEST_F(Win32Test, ShowingActivatesOnceAndHidingHides) {
  platform_->ShowWindow(true);
  EXPECT_TRUE(IsWindowVisible(popup_));
  EXPECT_EQ(GetActiveWindow(), popup_);

  // The new window takes the activation from the popup, so the second show can be seen not to take
  // it back.
  const OtherWindow other;
  platform_->ShowWindow(true);  // already visible: changes nothing, the activation included
  EXPECT_EQ(GetActiveWindow(), other.Handle());
  platform_->ShowWindow(false);
  EXPECT_FALSE(platform_->IsWindowVisible());
  EXPECT_FALSE(IsWindowVisible(popup_));
}

TEST_F(Win32Test, TheOutlineBecomesTheWindowRegion) {
  // Rects are x, y, width and height. Rows 1 and 2 are narrower than rows 3 to 170, which cuts the
  // corners. The region is in window coordinates.
  platform_->SetOutline({{3, 1, 248, 1}, {2, 2, 250, 1}, {1, 3, 252, 168}});
  // GetWindowRgn copies into an existing region, so an empty one is made first and deleted at the
  // end.
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(popup_, region), ERROR);
  struct Case {
    Point at;
    bool inside;
  };
  // Points at the ends of each rectangle and one past them: the top row runs x 3–250, the second x
  // 2–251, and the body x 1–252 down to y 170.
  const Case cases[] = {{{0, 0}, false},    {{2, 1}, false},     {{3, 1}, true},
                        {{250, 1}, true},   {{251, 1}, false},   {{1, 2}, false},
                        {{2, 2}, true},     {{1, 3}, true},      {{0, 3}, false},
                        {{252, 170}, true}, {{253, 170}, false}, {{100, 171}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(PtInRegion(region, c.at.x, c.at.y) != FALSE, c.inside) << c.at.x << ", " << c.at.y;
  }
  DeleteObject(region);
}

TEST_F(Win32Test, TheWindowPaintsThePresentedFaceAlsoWhenItShowsAgain) {
  // Reads what is on the screen through the window's own device context, and turns it back into
  // the program's pixel type.
  const auto pixelOnScreen = [this](int x, int y) {
    const HDC dc = GetDC(popup_);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(popup_, dc);
    return MakePixel(GetRValue(c), GetGValue(c), GetBValue(c));
  };
  Bitmap face(254, 173, MakePixel(10, 20, 30));
  // Fills x 100–119, y 50–59, so (110, 55) lies inside this rect and (5, 5) in the plain fill.
  face.Fill({100, 50, 20, 10}, MakePixel(200, 100, 0));
  platform_->MoveWindow(100, 100);
  platform_->ShowWindow(true);
  platform_->Present(face, face.Bounds());
  // Painting arrives as queued messages, so those messages are delivered before the screen is
  // read.
  Settle(*platform_);
  EXPECT_EQ(pixelOnScreen(5, 5), MakePixel(10, 20, 30));
  EXPECT_EQ(pixelOnScreen(110, 55), MakePixel(200, 100, 0));

  // Presented while hidden, painted by the window itself when it shows.
  platform_->ShowWindow(false);
  face.Fill({0, 0, 254, 173}, MakePixel(0, 128, 255));
  platform_->Present(face, {0, 0, 254, 173});
  platform_->ShowWindow(true);
  Settle(*platform_);
  EXPECT_EQ(pixelOnScreen(110, 55), MakePixel(0, 128, 255));
}

TEST_F(Win32Test, ThePointerShapeIsTheProgramsOverTheClientArea) {
  platform_->SetCursor(PointerShape::Hand);
  // Puts the HTCLIENT hit test in the low word and the mouse message in the high word, as for a
  // pointer moving over the client area. TRUE means the window set the pointer itself.
  const LPARAM client = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  EXPECT_EQ(SendMessageW(popup_, WM_SETCURSOR, reinterpret_cast<WPARAM>(popup_), client), TRUE);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
  platform_->SetCursor(PointerShape::Arrow);
  SendMessageW(popup_, WM_SETCURSOR, reinterpret_cast<WPARAM>(popup_), client);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(Win32Test, TheIconIsSetLargeAndSmallFromThePicture) {
  platform_->SetIcon(Bitmap(32, 32, MakePixel(200, 0, 0)));
  for (const WPARAM size : {ICON_BIG, ICON_SMALL}) {
    const auto icon = reinterpret_cast<HICON>(SendMessageW(popup_, WM_GETICON, size, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO parts{};
    ASSERT_TRUE(GetIconInfo(icon, &parts));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 32;
    // A negative height asks for rows top-down, so pixels[0] is the top-left pixel and the last
    // one is the bottom-right.
    info.bmiHeader.biHeight = -32;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<Pixel> pixels(32 * 32);
    const HDC dc = GetDC(nullptr);
    // GetDIBits returns the number of rows it copied, which must be all 32.
    ASSERT_EQ(GetDIBits(dc, parts.hbmColor, 0, 32, pixels.data(), &info, DIB_RGB_COLORS), 32);
    ReleaseDC(nullptr, dc);
    // The top byte is masked off so that only the three colour bytes are compared.
    EXPECT_EQ(pixels[0] & 0xFFFFFFu, MakePixel(200, 0, 0));
    EXPECT_EQ(pixels[32 * 32 - 1] & 0xFFFFFFu, MakePixel(200, 0, 0));
    // GetIconInfo hands back its own colour and mask bitmaps, which the caller deletes.
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
  }
}

TEST_F(Win32Test, TheExecutablePathOpensThisProgram) {
  const std::string path = platform_->ExecutablePath();
  // A separator in the path shows it is a full path and not a bare file name.
  EXPECT_NE(path.find(platform_->PathSeparator()), std::string::npos);
  ReadOnlyFile file(path);
  ASSERT_TRUE(file.IsOpen()) << path;
  std::string head(2, '\0');
  EXPECT_EQ(file.Read(head), 2u);
  // A Windows executable begins with the bytes MZ.
  EXPECT_EQ(head, "MZ");
}

}  // namespace
}  // namespace prank
