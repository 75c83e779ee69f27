// Our BMP reader over any bytes, called directly so that no first bytes are needed to reach
// it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/picture_checks.h"
#include "platform/picture/decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  prank::fuzz::CheckDecoded(prank::picture_format::DecodeBmp(std::span(data, size)));
  return 0;
}
