#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "platform/picture/picture.h"

namespace prank {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One random change: flipped bytes, a cut, a header field overwritten, or a byte dropped.
Bytes Mutate(const Bytes& original, std::mt19937& random) {
  Bytes bytes = original;
  const auto anywhere = [&] {
    return std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
  };
  switch (random() % 4) {
    case 0:
      for (unsigned n = 1 + random() % 8; n > 0; --n) {
        bytes[anywhere()] ^= static_cast<std::uint8_t>(1 + random() % 255);
      }
      break;
    case 1:
      bytes.resize(anywhere());
      break;
    case 2: {
      // Headers sit at the start; their size fields are what a decoder trusts first.
      const std::size_t at = random() % std::min<std::size_t>(bytes.size() - 4, 200);
      const auto value = static_cast<std::uint32_t>(random());
      for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
      break;
    }
    default:
      bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(anywhere()));
      break;
  }
  return bytes;
}

TEST(DecodePictureFuzz, SurvivesRandomDamageToEveryPicture) {
  const std::vector<std::span<const std::uint8_t>> pictures = {
      assets::PopupBackground(), assets::TitleBar(),     assets::CloseNormal(),
      assets::CloseHover(),      assets::ClosePressed(), assets::AppIcon(),
  };
  std::mt19937 random(20240611);
  constexpr int kMutationsPerPicture = 300;
  for (const auto picture : pictures) {
    const Bytes original(picture.begin(), picture.end());
    for (int i = 0; i < kMutationsPerPicture; ++i) {
      const Bitmap decoded = DecodePicture(Mutate(original, random));
      if (decoded.Empty()) continue;
      // Whatever survives is a proper picture: within the size cap, with clean pixels.
      EXPECT_LE(decoded.Width(), 16384);
      EXPECT_LE(decoded.Height(), 16384);
      for (const Pixel p : decoded.Pixels()) ASSERT_EQ(p >> 24, 0u);
    }
  }
}

}  // namespace
}  // namespace prank
