#pragma once

namespace prank {

inline constexpr int PopupLeftOffset = 270;    // left edge = screen width - this
inline constexpr int PopupRaisedOffset = 200;  // raised, the top edge = screen height - this
inline constexpr int SlideStep = 10;
inline constexpr int SlidePeriodMs = 70;
inline constexpr int HiddenTimeMs = 100'000'000;  // below the screen after each fall
inline constexpr int InitialHoldTimeMs = 1'000'000;

}  // namespace prank
