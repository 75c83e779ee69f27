#include "tools/stamp/stamp_window.h"

#include <windows.h>
// The file dialogs; it needs windows.h first.
#include <commdlg.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/text/gdi_font.h"
#include "platform/wide_text.h"
#include "preview/preview.h"
#include "tools/stamp/shown_texts.h"
#include "tools/stamp/stamp_copy.h"
#include "tools/stamp/stamp_texts.h"
#include "tools/stamp/stamp_window_ids.h"

namespace prank {

namespace {

constexpr wchar_t kFailureCaption[] = L"Copy not saved";

std::wstring FieldText(HWND field) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The keystroke-to-preview times, in microseconds, one a line, appended to the file named by
// PRANK_STAMP_PREVIEW_TIMES; for the benchmark, off (and costing one check) otherwise.
class PreviewTimes {
 public:
  PreviewTimes() {
    const wchar_t* name = _wgetenv(L"PRANK_STAMP_PREVIEW_TIMES");
    if (!name || !*name) return;
    file_ = _wfopen(name, L"a");
    QueryPerformanceFrequency(&frequency_);
  }
  ~PreviewTimes() {
    if (file_) std::fclose(file_);
  }
  PreviewTimes(const PreviewTimes&) = delete;
  PreviewTimes& operator=(const PreviewTimes&) = delete;

  // A key is about to be handled: the clock runs from the latest key to the preview it brings.
  void KeyTaken() {
    if (file_) started_ = Now();
  }
  void PreviewShown() {
    if (!file_ || !started_) return;
    const std::int64_t ticks = Now() - *started_;
    started_.reset();
    std::fprintf(file_, "%lld\n", static_cast<long long>(ticks * 1000000 / frequency_.QuadPart));
    std::fflush(file_);
  }

 private:
  static std::int64_t Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
  }
  std::FILE* file_ = nullptr;
  LARGE_INTEGER frequency_{};
  std::optional<std::int64_t> started_;
};

class StampWindow {
 public:
  explicit StampWindow(const WindowStart& start) : start_(start) {}
  ~StampWindow() {
    if (font_) DeleteObject(font_);
  }
  StampWindow(const StampWindow&) = delete;
  StampWindow& operator=(const StampWindow&) = delete;

  int Run() {
    dialog_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_STAMP), nullptr,
                                 &StampWindow::Procedure, reinterpret_cast<LPARAM>(this));
    if (!dialog_) return 1;
    ShowWindow(dialog_, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (TakesKey(message)) continue;
      if (!IsDialogMessageW(dialog_, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    return 0;
  }

 private:
  static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<StampWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
      case WM_INITDIALOG:
        self->dialog_ = dialog;
        self->Initialise();
        return TRUE;
      case WM_COMMAND:
        self->Command(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
      case WM_DRAWITEM:
        if (wParam != IDC_PREVIEW) return FALSE;
        self->DrawPreview(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      case WM_CLOSE:
        DestroyWindow(dialog);
        return TRUE;
      case WM_DESTROY:
        PostQuitMessage(0);
        return TRUE;
      default:
        return FALSE;
    }
  }

  HWND Item(int id) const { return GetDlgItem(dialog_, id); }

  // Keys the dialog manager would leave to a control: the body, a multi-line field, asks for
  // every key, so there Tab would insert a tab and Esc would do nothing.
  bool TakesKey(const MSG& message) {
    const bool ours = message.hwnd == dialog_ || IsChild(dialog_, message.hwnd);
    if (!ours) return false;
    if (message.message != WM_KEYDOWN) return false;
    times_.KeyTaken();
    if (message.wParam == VK_ESCAPE) {
      SendMessageW(dialog_, WM_CLOSE, 0, 0);
      return true;
    }
    if (message.wParam == VK_TAB && message.hwnd == Item(IDC_BODY) &&
        GetKeyState(VK_CONTROL) >= 0) {
      const bool back = GetKeyState(VK_SHIFT) < 0;
      SendMessageW(dialog_, WM_NEXTDLGCTL, back, FALSE);
      return true;
    }
    return false;
  }

  void Initialise() {
    // The texts are typed in the font the popup shows them in, so Chinese shows on any system.
    font_ = ChineseUserInterfaceFont(1);
    if (font_) {
      for (const int id : {IDC_SOURCE, IDC_TITLE, IDC_BODY, IDC_SIGNATURE, IDC_STATUS}) {
        SendMessageW(Item(id), WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
      }
    }
    FitPreviewArea();
    std::optional<std::filesystem::path> source = start_.droppedCopy;
    if (!source) {
      wchar_t self[MAX_PATH * 8];
      const DWORD length = GetModuleFileNameW(nullptr, self, static_cast<DWORD>(std::size(self)));
      if (length > 0 && length < std::size(self)) source = PopupBeside(self);
    }
    if (source) {
      TakeSource(*source);
    } else {
      SetStatus(L"Choose the popup to copy.");
      UpdatePreview();
    }
  }

  // The preview's area made the picture's size in pixels, the window grown where the dialog units
  // came to less.
  void FitPreviewArea() {
    picture_ = renderer_.Render({});
    HWND area = Item(IDC_PREVIEW);
    RECT rect;
    GetWindowRect(area, &rect);
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&rect), 2);
    const int growX = std::max(0, picture_.width - static_cast<int>(rect.right - rect.left));
    const int growY = std::max(0, picture_.height - static_cast<int>(rect.bottom - rect.top));
    MoveWindow(area, rect.left, rect.top, std::max<int>(picture_.width, rect.right - rect.left),
               std::max<int>(picture_.height, rect.bottom - rect.top), FALSE);
    if (growX == 0 && growY == 0) return;
    for (const int id : {IDC_CHOOSE, IDC_STATUS, IDC_SAVE, IDCANCEL}) {
      RECT item;
      GetWindowRect(Item(id), &item);
      MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&item), 2);
      const int dx = id == IDC_STATUS ? 0 : growX;
      const int dy = id == IDC_CHOOSE ? 0 : growY;
      SetWindowPos(Item(id), nullptr, item.left + dx, item.top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT window;
    GetWindowRect(dialog_, &window);
    SetWindowPos(dialog_, nullptr, 0, 0, window.right - window.left + growX,
                 window.bottom - window.top + growY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void Command(int id, int notification) {
    switch (id) {
      case IDC_TITLE:
      case IDC_BODY:
      case IDC_SIGNATURE:
        if (notification == EN_CHANGE) UpdatePreview();
        break;
      case IDC_CHOOSE:
        if (const auto chosen = AskFileName(false)) TakeSource(*chosen);
        break;
      case IDC_SAVE:
        Save();
        break;
      case IDCANCEL:
        SendMessageW(dialog_, WM_CLOSE, 0, 0);
        break;
      default:
        // IDOK, Enter in a one-line field: nothing is saved without the save dialog.
        break;
    }
  }

  Utf8Texts Texts() const {
    return {Utf8FromWide(FieldText(Item(IDC_TITLE))), Utf8FromWide(FieldText(Item(IDC_BODY))),
            Utf8FromWide(FieldText(Item(IDC_SIGNATURE)))};
  }

  // The popup to copy, and its texts in the fields, as the copy shows them.
  void TakeSource(const std::filesystem::path& source) {
    Utf8Texts texts;
    try {
      texts = ShownTexts(source);
    } catch (const std::exception& error) {
      Fail(WideFromUtf8(error.what()));
      return;
    }
    // Whole, as a drop gives it, however it was started: the save dialog opens in its folder.
    std::error_code error;
    source_ = std::filesystem::absolute(source, error);
    if (error) source_ = source;
    SetWindowTextW(Item(IDC_SOURCE), source_->c_str());
    SetWindowTextW(Item(IDC_TITLE), WideFromUtf8(texts.title).c_str());
    SetWindowTextW(Item(IDC_BODY), WideFromUtf8(texts.body).c_str());
    SetWindowTextW(Item(IDC_SIGNATURE), WideFromUtf8(texts.signature).c_str());
    SetStatus(L"");
    // A multi-line field reports no change for text set this way: the preview is redrawn here.
    UpdatePreview();
  }

  // The picture follows the fields; a text GBK cannot hold is named at once, and the picture
  // keeps the last texts it could show.
  void UpdatePreview() {
    BlockTexts texts;
    try {
      texts = PrepareBlockTexts(Texts());
    } catch (const TextRefused& refused) {
      SetStatus(WideFromUtf8(refused.what()));
      refusalShown_ = true;
      times_.PreviewShown();
      return;
    }
    if (refusalShown_) SetStatus(L"");
    picture_ = renderer_.Render({texts.title, texts.body, texts.signature});
    InvalidateRect(Item(IDC_PREVIEW), nullptr, FALSE);
    UpdateWindow(Item(IDC_PREVIEW));
    times_.PreviewShown();
  }

  // The picture at its own size, at the area's centre, over the window's background with its
  // alpha.
  void DrawPreview(const DRAWITEMSTRUCT& item) {
    const RECT& area = item.rcItem;
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const std::uint32_t background = (static_cast<std::uint32_t>(GetRValue(face)) << 16) |
                                     (static_cast<std::uint32_t>(GetGValue(face)) << 8) |
                                     GetBValue(face);
    const int width = picture_.width;
    const int height = picture_.height;
    std::vector<std::uint32_t> shown(picture_.argb.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      shown[i] = Over(picture_.argb[i], background);
    }
    const int left = area.left + std::max<int>(0, (area.right - area.left - width) / 2);
    const int top = area.top + std::max<int>(0, (area.bottom - area.top - height) / 2);
    // Around the picture, the background; the picture itself goes in one call, without flicker.
    const HRGN around = CreateRectRgnIndirect(&area);
    const HRGN picture = CreateRectRgn(left, top, left + width, top + height);
    CombineRgn(around, around, picture, RGN_DIFF);
    FillRgn(item.hDC, around, GetSysColorBrush(COLOR_3DFACE));
    DeleteObject(picture);
    DeleteObject(around);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(item.hDC, left, top, static_cast<DWORD>(width), static_cast<DWORD>(height), 0,
                      0, 0, static_cast<UINT>(height), shown.data(), &info, DIB_RGB_COLORS);
  }

  // `pixel` (0xAARRGGBB, straight alpha) over the opaque 0x00RRGGBB `background`.
  static std::uint32_t Over(std::uint32_t pixel, std::uint32_t background) {
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t out = 0;
    for (const int shift : {0, 8, 16}) {
      const std::uint32_t front = (pixel >> shift) & 0xFF;
      const std::uint32_t back = (background >> shift) & 0xFF;
      out |= ((front * alpha + back * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
  }

  void Save() {
    BlockTexts texts;
    try {
      texts = PrepareBlockTexts(Texts());
    } catch (const TextRefused& refused) {
      Fail(WideFromUtf8(refused.what()));
      return;
    }
    if (!source_) {
      Fail(L"Choose the popup to copy first.");
      return;
    }
    const auto output = AskFileName(true);
    if (!output) return;
    try {
      StampCopy(*source_, *output, texts);
    } catch (const std::exception& error) {
      Fail(WideFromUtf8(error.what()));
      return;
    }
    SetStatus(L"Saved " + output->wstring());
  }

  // A file chosen with the system's dialog: the popup to copy, or where the copy goes.
  std::optional<std::filesystem::path> AskFileName(bool saving) {
    std::vector<wchar_t> name(32768, L'\0');
    std::wstring folder;
    if (source_) {
      folder = source_->parent_path().wstring();
      if (saving) {
        const std::wstring suggested = DefaultStampedPath(*source_).filename().wstring();
        std::copy_n(suggested.begin(), std::min(suggested.size(), name.size() - 1), name.begin());
      }
    }
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = dialog_;
    request.lpstrFilter = L"Programs (*.exe)\0*.exe\0All files\0*.*\0";
    request.lpstrFile = name.data();
    request.nMaxFile = static_cast<DWORD>(name.size());
    request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    request.lpstrDefExt = L"exe";
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    if (saving) {
      request.lpstrTitle = L"Save copy as";
      request.Flags |= OFN_OVERWRITEPROMPT;
      if (!GetSaveFileNameW(&request)) return std::nullopt;
    } else {
      request.lpstrTitle = L"Choose the popup to copy";
      request.Flags |= OFN_FILEMUSTEXIST;
      if (!GetOpenFileNameW(&request)) return std::nullopt;
    }
    return std::filesystem::path(name.data());
  }

  void SetStatus(const std::wstring& text) {
    refusalShown_ = false;
    SetWindowTextW(Item(IDC_STATUS), text.c_str());
  }

  void Fail(const std::wstring& text) {
    SetStatus(text);
    MessageBoxW(dialog_, text.c_str(), kFailureCaption, MB_OK | MB_ICONERROR);
  }

  const WindowStart start_;
  HWND dialog_ = nullptr;
  HFONT font_ = nullptr;
  std::optional<std::filesystem::path> source_;
  PreviewRenderer renderer_;
  PreviewPicture picture_;
  PreviewTimes times_;
  bool refusalShown_ = false;  // the status line names a refused text, until it is mended
};

}  // namespace

int RunStampWindow(const WindowStart& start) {
  FreeConsole();
  StampWindow window(start);
  return window.Run();
}

}  // namespace prank
