#include "tools/stamp/stamp_texts.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/gbk.h"

namespace prank {

namespace {

// Counts characters, not bytes: the part of a text before a fault is valid UTF-8.
std::size_t CharacterNumber(std::string_view utf8, std::size_t byteOffset) {
  const std::string_view before = utf8.substr(0, byteOffset);
  return 1 + static_cast<std::size_t>(std::count_if(before.begin(), before.end(), [](char c) {
           return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
         }));
}

std::string CodePointName(char32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

std::string ToGbk(std::string_view name, std::string_view utf8) {
  const std::size_t zero = utf8.find('\0');
  if (zero != std::string_view::npos) {
    throw TextRefused("the " + std::string(name) + " holds U+0000 (character " +
                      std::to_string(CharacterNumber(utf8, zero)) +
                      "), which would end the text early");
  }
  GbkEncoding encoded = Utf8ToGbk(utf8);
  if (!encoded.fault) return std::move(encoded.gbk);
  const GbkEncodingFault& fault = *encoded.fault;
  if (fault.kind == GbkEncodingFault::Kind::InvalidUtf8) {
    throw TextRefused("the " + std::string(name) + " is not valid UTF-8 (byte " +
                      std::to_string(fault.byteOffset + 1) + ")");
  }
  throw TextRefused("the " + std::string(name) + " holds " + CodePointName(fault.codePoint) +
                    " \"" + fault.utf8 + "\" (character " +
                    std::to_string(CharacterNumber(utf8, fault.byteOffset)) +
                    "), which GBK cannot encode");
}

// A lone LF becomes CR LF; an existing CR LF stays as it is. Safe on GBK bytes: neither CR nor LF
// is ever the second byte of a GBK character.
std::string WithCrLf(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size());
  for (std::size_t i = 0; i < gbk.size(); ++i) {
    if (gbk[i] == '\n' && (i == 0 || gbk[i - 1] != '\r')) out += '\r';
    out += gbk[i];
  }
  return out;
}

}  // namespace

BlockTexts PrepareBlockTexts(const Utf8Texts& texts) {
  return {WithCrLf(ToGbk("title", texts.title)), WithCrLf(ToGbk("body", texts.body)),
          WithCrLf(ToGbk("signature", texts.signature))};
}

}  // namespace prank
