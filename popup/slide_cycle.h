#pragma once

#include "platform/platform.h"

namespace prank {

inline constexpr int PopupLeftOffset = 270;    // left edge = screen width - this
inline constexpr int PopupRaisedOffset = 200;  // raised, the top edge = screen height - this
inline constexpr int SlideStep = 10;
inline constexpr int SlidePeriodMs = 70;
inline constexpr int HiddenTimeMs = 100'000'000;  // below the screen after each fall
inline constexpr int InitialHoldTimeMs = 1'000'000;

// The platform keeps the screen at least this large whatever the display's density.
static_assert(PopupLeftOffset <= kSmallestScreenWidth &&
              PopupRaisedOffset <= kSmallestScreenHeight);

}  // namespace prank
