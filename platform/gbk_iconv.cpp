#include <iconv.h>

#include <cerrno>

#include "platform/gbk.h"

namespace prank {

std::string GbkToUtf8(std::string_view gbk) {
  // CP936 is iconv's name for what Windows means by code page 936 (GBK plus the euro sign).
  iconv_t cd = iconv_open("UTF-8", "CP936");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(gbk);
  std::string out;
  out.reserve(gbk.size() * 2);
  char* in = const_cast<char*>(gbk.data());
  std::size_t inLeft = gbk.size();
  char buffer[256];
  while (inLeft > 0) {
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    const std::size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD";  // U+FFFD for a byte that starts no GBK character
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace prank
