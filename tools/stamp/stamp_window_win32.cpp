#include "tools/stamp/stamp_window.h"

#include <windows.h>
// The file dialogs; it needs windows.h first.
#include <commdlg.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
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
#include "preview/text_fit.h"
#include "tools/stamp/fit_warnings.h"
#include "tools/stamp/shown_texts.h"
#include "tools/stamp/stamp_copy.h"
#include "tools/stamp/stamp_texts.h"
#include "tools/stamp/stamp_window_ids.h"
#include "tools/stamp/system_files.h"

namespace prank {

namespace {

constexpr wchar_t kFailureCaption[] = L"Copy not saved";
constexpr wchar_t kCaption[] = L"prank-stamp";
// The background of a field whose text holds a character GBK cannot hold.
constexpr COLORREF kRefusedFieldColour = RGB(255, 224, 224);
constexpr std::array<int, 3> kFields = {IDC_TITLE, IDC_BODY, IDC_SIGNATURE};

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
    if (refusedBrush_) DeleteObject(refusedBrush_);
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
        // The focus is where Initialise put it: in the title.
        return FALSE;
      case WM_COMMAND:
        self->Command(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
      case WM_DRAWITEM:
        if (wParam != IDC_PREVIEW) return FALSE;
        self->DrawPreview(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      case WM_CTLCOLOREDIT: {
        const auto field = reinterpret_cast<HWND>(lParam);
        for (std::size_t i = 0; i < kFields.size(); ++i) {
          if (field != self->Item(kFields[i]) || !self->refused_[i]) continue;
          SetBkColor(reinterpret_cast<HDC>(wParam), kRefusedFieldColour);
          return reinterpret_cast<INT_PTR>(self->refusedBrush_);
        }
        return FALSE;
      }
      case WM_CLOSE:
        if (self->MayDiscardEdits()) DestroyWindow(dialog);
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

  // The Tab order follows the layout from top to bottom, each label before its field so that its
  // access key reaches the field: the popup to copy and Choose…, the three texts, the preview, the
  // buttons, the status line. The status line is no stop of its own; it is read, and can be
  // selected with the mouse.
  void OrderTabStops() {
    constexpr int kOrder[] = {IDC_SOURCE,  IDC_CHOOSE, IDC_TITLE, IDC_BODY,  IDC_SIGNATURE,
                              IDC_PREVIEW, IDC_SAVE,   IDCANCEL,  IDC_STATUS};
    const auto rank = [&](HWND control) {
      return static_cast<int>(
          std::find(std::begin(kOrder), std::end(kOrder), GetDlgCtrlID(control)) -
          std::begin(kOrder));
    };
    // Each control with the labels the template puts before it.
    std::vector<std::vector<HWND>> groups(1);
    for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      groups.back().push_back(child);
      if (rank(child) < static_cast<int>(std::size(kOrder))) groups.emplace_back();
    }
    groups.pop_back();
    std::stable_sort(groups.begin(), groups.end(),
                     [&](const auto& a, const auto& b) { return rank(a.back()) < rank(b.back()); });
    HWND after = HWND_TOP;
    for (const std::vector<HWND>& group : groups) {
      for (HWND control : group) {
        SetWindowPos(control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = control;
      }
    }
    HWND status = Item(IDC_STATUS);
    SetWindowLongPtrW(status, GWL_STYLE, GetWindowLongPtrW(status, GWL_STYLE) & ~WS_TABSTOP);
  }

  void Initialise() {
    // The texts are typed in the font the popup shows them in, so Chinese shows on any system.
    font_ = ChineseUserInterfaceFont(1);
    refusedBrush_ = CreateSolidBrush(kRefusedFieldColour);
    if (font_) {
      for (const int id : {IDC_SOURCE, IDC_TITLE, IDC_BODY, IDC_SIGNATURE, IDC_STATUS}) {
        SendMessageW(Item(id), WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
      }
    }
    FitPreviewArea();
    OrderTabStops();
    std::optional<std::filesystem::path> source = start_.droppedCopy;
    if (!source) {
      if (const auto self = OwnExecutable()) source = PopupBeside(*self);
    }
    if (source) {
      TakeSource(*source);
    } else {
      UpdatePreview();
      SetStatus(L"Choose the popup to copy.");
    }
    SetFocus(Item(IDC_TITLE));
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
        if (notification != EN_CHANGE) break;
        if (!settingTexts_) edited_ = true;
        UpdatePreview();
        break;
      case IDC_CHOOSE:
        if (const auto chosen = AskFileName(false)) {
          if (edited_ &&
              MessageBoxW(dialog_,
                          L"The texts you typed will be replaced by those of the popup "
                          L"you chose. Replace them?",
                          kCaption, MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) != IDOK) {
            break;
          }
          TakeSource(*chosen);
        }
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
    settingTexts_ = true;
    SetWindowTextW(Item(IDC_TITLE), WideFromUtf8(texts.title).c_str());
    SetWindowTextW(Item(IDC_BODY), WideFromUtf8(texts.body).c_str());
    SetWindowTextW(Item(IDC_SIGNATURE), WideFromUtf8(texts.signature).c_str());
    settingTexts_ = false;
    edited_ = false;
    // A multi-line field reports no change for text set this way: the preview is redrawn here.
    UpdatePreview();
  }

  // Whether the window may close: asked first when typed texts are in no saved copy yet.
  bool MayDiscardEdits() {
    if (!edited_) return true;
    switch (MessageBoxW(dialog_,
                        L"The texts you typed are not saved in a copy. Save a copy before you "
                        L"close?",
                        kCaption, MB_YESNOCANCEL | MB_ICONWARNING)) {
      case IDYES:
        return Save();
      case IDNO:
        return true;
      default:
        return false;
    }
  }

  // The picture follows the fields as they are typed. The status line says what of them the
  // popup will not show, or names every character GBK cannot hold; such a field is tinted, and
  // the picture shows a mark in place of each of those characters.
  void UpdatePreview() {
    const Utf8Texts typed = Texts();
    BlockTexts texts;
    std::string status;
    std::array<bool, 3> refused{};
    try {
      texts = PrepareBlockTexts(typed);
    } catch (const TextRefused& refusal) {
      status = refusal.what();
      refused = refusal.Refused();
      texts = MarkedBlockTexts(typed);
    }
    if (status.empty()) {
      for (const std::string& warning : FitWarnings(measure_, texts)) {
        status += (status.empty() ? "" : "; ") + warning;
      }
      if (!status.empty()) status[0] = static_cast<char>(std::toupper(status[0]));
    }
    SetStatus(WideFromUtf8(status));
    if (refused != refused_) {
      refused_ = refused;
      for (const int id : kFields) InvalidateRect(Item(id), nullptr, TRUE);
    }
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

  // Whether a copy was saved.
  bool Save() {
    BlockTexts texts;
    try {
      texts = PrepareBlockTexts(Texts());
    } catch (const TextRefused& refused) {
      Fail(WideFromUtf8(refused.what()));
      return false;
    }
    if (!source_) {
      Fail(L"Choose the popup to copy first.");
      return false;
    }
    const auto output = AskFileName(true);
    if (!output) return false;
    try {
      StampCopy(*source_, *output, texts);
    } catch (const std::exception& error) {
      Fail(WideFromUtf8(error.what()));
      return false;
    }
    edited_ = false;
    SetStatus(L"Saved " + output->wstring());
    return true;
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

  // The status line; a path in it too long for the line loses its middle to an ellipsis, so that
  // the file's name still shows.
  void SetStatus(const std::wstring& text) {
    HWND status = Item(IDC_STATUS);
    RECT area;
    GetClientRect(status, &area);
    std::wstring shown = text;
    if (text.find(L'\\') != std::wstring::npos) {
      shown.resize(text.size() + 4);  // room for the ellipsis DT_MODIFYSTRING may write
      // Drawn where nobody sees it, on a memory device context, only for the cut text.
      const HDC dc = CreateCompatibleDC(nullptr);
      const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(status, WM_GETFONT, 0, 0));
      const HGDIOBJ before = font ? SelectObject(dc, font) : nullptr;
      DrawTextW(dc, shown.data(), static_cast<int>(text.size()), &area,
                DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
      if (before) SelectObject(dc, before);
      DeleteDC(dc);
      shown.resize(std::wcslen(shown.c_str()));
    }
    SetWindowTextW(status, shown.c_str());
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
  TextFitMeasure measure_;
  PreviewPicture picture_;
  PreviewTimes times_;
  HBRUSH refusedBrush_ = nullptr;
  std::array<bool, 3> refused_{};  // which fields hold a character GBK cannot hold
  bool edited_ = false;            // texts typed since the window last loaded or saved them
  bool settingTexts_ = false;      // the fields are being filled by the window itself
};

}  // namespace

int RunStampWindow(const WindowStart& start) {
  FreeConsole();
  StampWindow window(start);
  return window.Run();
}

}  // namespace prank
