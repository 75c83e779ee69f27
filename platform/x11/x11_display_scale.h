// How many of the display's pixels show one of the program's, from what the desktop asks for.
#pragma once

#include <string_view>

namespace prank {

// The scale a forced count such as "2" asks for; 1 for anything that is not a whole number.
int ScaleFromCount(std::string_view count);

// The scale a desktop's font density asks for (Xft.dpi, which desktops set to 192 for 200 %),
// rounded to a whole number; 1 for anything that is not a number.
int ScaleFromFontDpi(std::string_view dpi);

// `wanted`, made at most the largest scale at which the smallest screen the program needs still
// fits the monitor, and at least 1.
int FitScaleToMonitor(int wanted, int monitorWidth, int monitorHeight);

}  // namespace prank
