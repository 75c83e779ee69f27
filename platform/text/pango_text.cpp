#include "platform/text/text_drawer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/text/raster_advances.h"

namespace prank {
namespace {

// The Sharp face carries hand-tuned 12-pixel bitmaps, the nearest thing to a classic Windows UI
// font; the others are outline fallbacks for systems without it.
constexpr const char* kFontFamilies =
    "WenQuanYi Zen Hei Sharp,WenQuanYi Zen Hei,Noto Sans CJK SC,Droid Sans Fallback,sans-serif";
constexpr int kFontPixels = 12;
constexpr int kNoWrap = -1;
// The most of a text that is laid out, in bytes of UTF-8. Every character the texts can hold is at
// least a pixel wide, so this is far more than a box of the popup's size can show, unless a single
// word runs on for thousands of characters and the text goes on after it. A copy's text may be
// megabytes long, and Pango takes time that grows with the square of the length to lay out a long
// run of text without spaces: laid out whole, such a text would keep the popup from showing for
// hours.
constexpr std::size_t kMostLaidOut = 8192;

struct GObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
struct FontDescriptionFree {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};

// The text as Pango shows it: UTF-8, on one line with the line breaks dropped, since a one-line
// label never starts a new line, and cut between two characters once it is longer than anything
// that can show.
std::string DisplayText(std::string_view gbk, TextLines lines) {
  std::string shown(gbk);
  // Safe on GBK bytes: neither CR nor LF is ever the second byte of a character.
  if (lines == TextLines::Single)
    std::erase_if(shown, [](char c) { return c == '\r' || c == '\n'; });
  // Each GBK byte becomes at least one byte of UTF-8, so this much fills the laid-out length.
  if (shown.size() > kMostLaidOut) shown.resize(kMostLaidOut);
  std::string utf8 = GbkToUtf8(shown);
  if (!g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr)) {
    gchar* valid = g_utf8_make_valid(utf8.data(), static_cast<gssize>(utf8.size()));
    utf8 = valid;
    g_free(valid);
  }
  if (utf8.size() > kMostLaidOut) {
    std::size_t end = kMostLaidOut;
    while ((static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    utf8.resize(end);
  }
  return utf8;
}

// Every character the texts can hold is at least a pixel wide, so no line of a box shows more
// characters than this, the last perhaps in part.
std::size_t MostCharactersAcross(int boxWidth) {
  return static_cast<std::size_t>(std::max(boxWidth, 0)) + 1;
}

// The first part of a wrapped text laid out to see how far down it reaches: more than a box of
// the popup's shows of most texts.
constexpr std::size_t kFirstPart = 256;

// The first `count` characters of UTF-8 `text`.
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  const char* at = text.data();
  const char* end = at + text.size();
  for (; count > 0 && at < end; --count) at = g_utf8_next_char(at);
  return text.substr(0, static_cast<std::size_t>(std::min(at, end) - text.data()));
}

// `utf8` with every run of characters that no line may break inside cut after `longest` of them.
// Such a run as long as a line's width in characters is at least as wide as the line, so it stands
// where it would stand whole, and its characters after `longest` lie beyond the right edge.
std::string CutUnbreakableRuns(std::string_view utf8, std::size_t longest) {
  const auto length = static_cast<int>(utf8.size());
  const glong characters = g_utf8_strlen(utf8.data(), length);
  std::vector<PangoLogAttr> breaks(static_cast<std::size_t>(characters) + 1);
  pango_get_log_attrs(utf8.data(), length, -1, pango_language_from_string("zh-cn"), breaks.data(),
                      static_cast<int>(breaks.size()));
  std::string kept;
  std::size_t run = 0;
  const char* at = utf8.data();
  for (std::size_t i = 0; i < static_cast<std::size_t>(characters); ++i) {
    const char* next = g_utf8_next_char(at);
    if (breaks[i].is_line_break || breaks[i].is_mandatory_break) run = 0;
    if (run++ < longest) kept.append(at, static_cast<std::size_t>(next - at));
    at = next;
  }
  return kept;
}

// Whether the last line of `layout` starts at or below `height` pixels from its top.
bool LastLineStartsBelow(PangoLayout* layout, int height) {
  PangoLayoutIter* line = pango_layout_get_iter(layout);
  while (!pango_layout_iter_at_last_line(line)) pango_layout_iter_next_line(line);
  PangoRectangle logical;
  pango_layout_iter_get_line_extents(line, nullptr, &logical);
  pango_layout_iter_free(line);
  return logical.y >= height * PANGO_SCALE;
}

double Fraction(std::uint8_t channel) {
  return channel / 255.0;
}

}  // namespace

struct TextDrawer::State {
  std::unique_ptr<PangoFontMap, GObjectUnref> fontMap;
  std::unique_ptr<PangoContext, GObjectUnref> context;
  std::unique_ptr<PangoLayout, GObjectUnref> layout;
  std::unique_ptr<PangoFontDescription, FontDescriptionFree> font;

  // What the layout holds now: labels are redrawn with the same text far more often than they
  // change it, so an unchanged text skips conversion and shaping.
  std::string gbk;
  TextLines lines = TextLines::Single;
  int wrapWidth = kNoWrap;
  std::optional<TextSize> shownIn;
  bool laidOut = false;

  // Lays `text` out, wrapped to `width` pixels or not wrapped at all (kNoWrap). With `shownIn`, a
  // box of that size whose top-left corner the layout starts at, only as much of the text as can
  // show there is laid out: the rest costs memory and time and changes nothing that shows.
  PangoLayout* LayOut(std::string_view text, TextLines mode, int width,
                      std::optional<TextSize> box = std::nullopt) {
    if (laidOut && text == gbk && mode == lines && width == wrapWidth && box == shownIn) {
      return layout.get();
    }
    std::string utf8 = DisplayText(text, mode);
    if (box && mode == TextLines::Single) {
      utf8.resize(FirstCharacters(utf8, MostCharactersAcross(box->width)).size());
    } else if (box) {
      utf8 = CutUnbreakableRuns(utf8, MostCharactersAcross(box->width));
    }
    // A wrapped text is laid out a part at a time, each twice as long as the one before, until the
    // line the part ends in starts below the box: greedy line breaking leaves every line above
    // that one as the whole text would have it.
    for (std::size_t count = kFirstPart;; count *= 2) {
      const std::string_view part =
          box && mode == TextLines::Wrapped ? FirstCharacters(utf8, count) : utf8;
      pango_layout_set_text(layout.get(), part.data(), static_cast<int>(part.size()));
      LayOutAtRasterAdvances(layout.get(), width == kNoWrap ? -1 : width * PANGO_SCALE);
      if (part.size() == utf8.size() || LastLineStartsBelow(layout.get(), box->height)) break;
    }
    gbk.assign(text);
    lines = mode;
    wrapWidth = width;
    shownIn = box;
    laidOut = true;
    return layout.get();
  }
};

TextDrawer::TextDrawer(int pixelScale) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.fontMap.reset(pango_cairo_font_map_new());
  s.context.reset(pango_font_map_create_context(s.fontMap.get()));

  // No antialiasing and full hinting: the bitmap strikes come out as they were drawn, and outline
  // fallbacks stay as crisp as a classic UI font rather than blurring at this small size.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(s.context.get(), options);
  cairo_font_options_destroy(options);
  // The texts are Chinese: this picks Simplified glyph forms and CJK fonts for fallback.
  pango_context_set_language(s.context.get(), pango_language_from_string("zh-cn"));
  pango_context_set_base_dir(s.context.get(), PANGO_DIRECTION_LTR);

  s.font.reset(pango_font_description_new());
  pango_font_description_set_family(s.font.get(), kFontFamilies);
  pango_font_description_set_absolute_size(s.font.get(), kFontPixels * pixelScale * PANGO_SCALE);

  s.layout.reset(pango_layout_new(s.context.get()));
  pango_layout_set_font_description(s.layout.get(), s.font.get());
  pango_layout_set_auto_dir(s.layout.get(), FALSE);
  pango_layout_set_alignment(s.layout.get(), PANGO_ALIGN_LEFT);
  pango_layout_set_wrap(s.layout.get(), PANGO_WRAP_WORD);
  pango_layout_set_ellipsize(s.layout.get(), PANGO_ELLIPSIZE_NONE);
}

TextDrawer::~TextDrawer() = default;

void TextDrawer::Draw(Bitmap& target, const Rect& box, const Rect& clip, std::string_view gbk,
                      Colour colour, TextLines lines) {
  const Rect area = box.Intersect(clip).Intersect(target.Bounds());
  const std::string_view text = gbk.substr(0, gbk.find('\0'));
  if (area.Empty() || text.empty()) return;

  PangoLayout* layout =
      state_->LayOut(text, lines, lines == TextLines::Wrapped ? box.width : kNoWrap,
                     TextSize{box.width, box.height});
  int top = box.y;
  if (lines == TextLines::Single) {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    top = box.y + (box.height - logical.height) / 2;
  }

  // The surface covers exactly the pixels we may write, so nothing outside them can change.
  // An RGB24 pixel is a native-endian 32-bit 0x??RRGGBB word, the layout of our Pixel; the
  // bitmap's rows are whole Pixels, so its stride meets Cairo's 4-byte alignment.
  const int stride = target.Width() * static_cast<int>(sizeof(Pixel));
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(target.Row(area.y) + area.x), CAIRO_FORMAT_RGB24, area.width,
      area.height, stride);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -area.x, -area.y);
    cairo_set_source_rgb(cr, Fraction(RedOf(colour)), Fraction(GreenOf(colour)),
                         Fraction(BlueOf(colour)));
    cairo_move_to(cr, box.x, top);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
  cairo_surface_destroy(surface);

  // Cairo may fill the unused top byte; our pixels keep it zero so that they compare as values.
  for (int y = area.y; y < area.Bottom(); ++y) {
    Pixel* row = target.Row(y);
    for (int x = area.x; x < area.Right(); ++x) row[x] &= 0x00FFFFFFu;
  }
}

TextSize TextDrawer::Measure(std::string_view gbk, int wrapWidth) {
  const std::string_view text = gbk.substr(0, gbk.find('\0'));
  PangoRectangle logical;
  pango_layout_get_pixel_extents(
      state_->LayOut(text, TextLines::Wrapped, wrapWidth > 0 ? wrapWidth : kNoWrap), nullptr,
      &logical);
  return {logical.width, logical.height};
}

}  // namespace prank
