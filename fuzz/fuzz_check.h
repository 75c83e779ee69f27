#pragma once

#include <cstdio>
#include <cstdlib>

namespace prank::fuzz {

// A broken expectation is a finding: libFuzzer saves the input that led here.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: broken expectation: %s\n", what);
  std::abort();
}

}  // namespace prank::fuzz
