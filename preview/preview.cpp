#include "preview/preview.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/picture/outline.h"
#include "platform/text/text_drawer.h"
#include "popup/face.h"
#include "popup/layout.h"
#include "popup/pictures.h"
#include "texts/appended_texts.h"

namespace prank {
namespace {

// The face's output for a picture that is shown nowhere: the program's own size, text drawn by
// the same drawer the backends use.
class PictureOutput final : public FaceOutput {
 public:
  int Scale() override { return 1; }
  void DrawLabelText(Bitmap& target, const Rect& box, const Rect& clip, std::string_view gbk,
                     Colour colour, TextLines lines) override {
    text_.Draw(target, box, clip, gbk, colour, lines);
  }
  void Present(const Bitmap&, const Rect&) override {}

 private:
  TextDrawer text_{1};
};

// Which of the window's pixels the outline keeps, row by row. A background picture that could not
// be decoded leaves the window without an outline, whole, as in the popup.
std::vector<bool> InsideOutline(const Bitmap& background) {
  const Rect window{0, 0, PopupWidth, PopupHeight};
  if (background.Empty()) {
    return std::vector<bool>(static_cast<std::size_t>(PopupWidth) * PopupHeight, true);
  }
  std::vector<bool> inside(static_cast<std::size_t>(PopupWidth) * PopupHeight, false);
  for (const Rect& run : OutlineRuns(background, OutlineKeyColour)) {
    const Rect kept = run.Intersect(window);
    for (int y = kept.y; y < kept.Bottom(); ++y) {
      for (int x = kept.x; x < kept.Right(); ++x) {
        inside[static_cast<std::size_t>(y) * PopupWidth + static_cast<std::size_t>(x)] = true;
      }
    }
  }
  return inside;
}

}  // namespace

struct PreviewRenderer::State {
  Pictures pictures = Pictures::DecodeEmbedded();
  std::vector<bool> inside = InsideOutline(pictures.background);
  PictureOutput output;
};

PreviewRenderer::PreviewRenderer() : state_(std::make_unique<State>()) {}

PreviewRenderer::~PreviewRenderer() = default;

PreviewPicture PreviewRenderer::Render(const PreviewTexts& texts) {
  // A fresh face each time, given its texts before it is first composed, as the popup's creation
  // step does: nothing of an earlier preview can remain.
  Face face(state_->output, state_->pictures);
  for (const auto& [which, text] :
       {std::pair{AppendedText::Title, &texts.title}, std::pair{AppendedText::Body, &texts.body},
        std::pair{AppendedText::Signature, &texts.signature}}) {
    face.SetTextBeforeComposing(CaptionOf(which),
                                std::string_view(*text).substr(0, kMostKeptTextBytes));
  }
  face.Redraw(face.Pixels().Bounds());

  const Bitmap& pixels = face.Pixels();
  PreviewPicture picture{pixels.Width(), pixels.Height(), {}};
  picture.argb.reserve(pixels.Pixels().size());
  for (std::size_t i = 0; i < pixels.Pixels().size(); ++i) {
    picture.argb.push_back(state_->inside[i] ? 0xFF000000u | (pixels.Pixels()[i] & 0xFFFFFFu) : 0u);
  }
  return picture;
}

}  // namespace prank
