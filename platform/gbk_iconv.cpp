#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "platform/gbk.h"

namespace prank {

namespace {

// One iconv conversion, closed when it goes. CP936 is iconv's name for what Windows means by code
// page 936 (GBK plus the euro sign).
class Conversion {
 public:
  Conversion(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Conversion() {
    if (IsOpen()) iconv_close(cd_);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts what fits from `in` into `out`, moving both on; the result and errno are iconv's.
  std::size_t Step(char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
    return iconv(cd_, &in, &inLeft, &out, &outLeft);
  }

 private:
  iconv_t cd_;
};

struct Utf8Character {
  char32_t codePoint;
  std::size_t length;
};

// The character that `utf8` begins with, or nullopt when it does not begin with valid UTF-8.
std::optional<Utf8Character> FirstCharacter(std::string_view utf8) {
  Conversion toUtf32("UTF-32LE", "UTF-8");
  if (!toUtf32.IsOpen() || utf8.empty()) return std::nullopt;
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  unsigned char unit[4];
  char* out = reinterpret_cast<char*>(unit);
  std::size_t outLeft = sizeof unit;
  // Room for exactly one character: the step stops after it (E2BIG) or fails on it.
  toUtf32.Step(in, inLeft, out, outLeft);
  if (outLeft != 0) return std::nullopt;
  const char32_t codePoint = static_cast<char32_t>(unit[0]) | static_cast<char32_t>(unit[1]) << 8 |
                             static_cast<char32_t>(unit[2]) << 16 |
                             static_cast<char32_t>(unit[3]) << 24;
  return Utf8Character{codePoint, utf8.size() - inLeft};
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  Conversion toUtf8("UTF-8", "CP936");
  if (!toUtf8.IsOpen()) return std::string(gbk);
  std::string out;
  out.reserve(gbk.size() * 2);
  char* in = const_cast<char*>(gbk.data());
  std::size_t inLeft = gbk.size();
  char buffer[256];
  while (inLeft > 0) {
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    const std::size_t done = toUtf8.Step(in, inLeft, to, toLeft);
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD";  // U+FFFD for a byte that starts no GBK character
      ++in;
      --inLeft;
    }
  }
  return out;
}

GbkEncoding Utf8ToGbk(std::string_view utf8) {
  Conversion toGbk("CP936", "UTF-8");
  if (!toGbk.IsOpen()) throw std::runtime_error("iconv cannot convert UTF-8 to CP936");
  GbkEncoding result;
  result.gbk.reserve(utf8.size());
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char buffer[256];
  while (inLeft > 0) {
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    const std::size_t done = toGbk.Step(in, inLeft, to, toLeft);
    result.gbk.append(buffer, static_cast<std::size_t>(to - buffer));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // iconv stops in the same way on a character GBK lacks and on bytes that are not UTF-8;
    // decoding the character on its own tells them apart.
    const std::size_t offset = utf8.size() - inLeft;
    const std::optional<Utf8Character> character = FirstCharacter(utf8.substr(offset));
    if (character) {
      result.fault =
          GbkEncodingFault{GbkEncodingFault::Kind::Unencodable, offset, character->codePoint,
                           std::string(utf8.substr(offset, character->length))};
    } else {
      result.fault = GbkEncodingFault{GbkEncodingFault::Kind::InvalidUtf8, offset, 0, ""};
    }
    result.gbk.clear();
    break;
  }
  return result;
}

}  // namespace prank
