#include "tools/stamp/stamp_texts.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/gbk.h"

namespace prank {

namespace {

// Past this many, the characters a text cannot hold are summed up rather than each named: enough
// for any text typed by hand, and a text of thousands of emoji neither floods the terminal nor
// keeps the window from answering.
constexpr std::size_t kMostNamed = 12;
// Of each character, at most this many places are given.
constexpr std::size_t kMostPlaces = 5;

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

// One character a text cannot hold, and the places (character numbers) where it stands.
struct Refused {
  char32_t codePoint;
  std::string utf8;
  std::vector<std::size_t> places;
};

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

std::string Described(const Refused& refused) {
  std::vector<std::string> places;
  for (std::size_t i = 0; i < refused.places.size() && i < kMostPlaces; ++i) {
    places.push_back(std::to_string(refused.places[i]));
  }
  if (refused.places.size() > kMostPlaces) {
    places.back() += " and " + std::to_string(refused.places.size() - kMostPlaces) + " more";
  }
  std::string name = CodePointName(refused.codePoint);
  // A zero character has nothing to print between quotes.
  if (refused.codePoint != 0) name += " \"" + refused.utf8 + "\"";
  return name + " (character" + (refused.places.size() > 1 ? "s " : " ") + Listed(places) + ")";
}

// What is wrong with one text, or nothing; its GBK in `gbk` when nothing is.
std::string Faults(std::string_view name, std::string_view utf8, std::string& gbk) {
  GbkEncoding encoded = Utf8ToGbk(utf8);
  if (!encoded.fault && utf8.find('\0') == std::string_view::npos) {
    gbk = std::move(encoded.gbk);
    return {};
  }
  std::vector<Refused> refused;  // in the order they first appear
  std::size_t named = 0;
  bool more = false;
  std::string invalid;
  const auto note = [&](char32_t codePoint, std::string_view bytes, std::size_t at) {
    const auto same = std::find_if(refused.begin(), refused.end(),
                                   [&](const Refused& r) { return r.codePoint == codePoint; });
    const std::size_t place = CharacterNumber(utf8, at);
    if (same != refused.end()) {
      same->places.push_back(place);
    } else if (named < kMostNamed) {
      refused.push_back({codePoint, std::string(bytes), {place}});
      ++named;
    } else {
      more = true;
    }
  };
  // Piece by piece: each fault found, the text is looked at again from the character after it.
  for (std::size_t at = 0; at < utf8.size() && invalid.empty();) {
    if (utf8[at] == '\0') {
      note(0, {}, at);
      ++at;
      continue;
    }
    const std::size_t zero = std::min(utf8.find('\0', at), utf8.size());
    const GbkEncoding piece = Utf8ToGbk(utf8.substr(at, zero - at));
    if (!piece.fault) {
      at = zero;
      continue;
    }
    const GbkEncodingFault& fault = *piece.fault;
    if (fault.kind == GbkEncodingFault::Kind::InvalidUtf8) {
      invalid = "is not valid UTF-8 (byte " + std::to_string(at + fault.byteOffset + 1) + ")";
      break;
    }
    note(fault.codePoint, fault.utf8, at + fault.byteOffset);
    at += fault.byteOffset + std::max<std::size_t>(1, fault.utf8.size());
  }
  std::vector<std::string> described;
  bool unencodable = false;
  bool zero = false;
  for (const Refused& r : refused) {
    described.push_back(Described(r));
    (r.codePoint == 0 ? zero : unencodable) = true;
  }
  if (more) described.push_back("others");
  std::string message = "the " + std::string(name) + " ";
  if (!described.empty()) {
    message += "holds " + Listed(described) + ", which ";
    message += unencodable && zero ? "GBK cannot encode or would end the text early"
               : zero              ? "would end the text early"
                                   : "GBK cannot encode";
    if (!invalid.empty()) message += ", and ";
  }
  return message + invalid;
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

// The GBK of `utf8` with a white square for each character GBK lacks, each zero character and
// each byte that is not UTF-8.
std::string MarkedGbk(std::string_view utf8) {
  constexpr std::string_view kMark = "\xA1\xF5";  // U+25A1 WHITE SQUARE in GBK
  std::string gbk;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t zero = std::min(utf8.find('\0', at), utf8.size());
    const GbkEncoding piece = Utf8ToGbk(utf8.substr(at, zero - at));
    if (!piece.fault) {
      gbk += piece.gbk;
      if (zero < utf8.size()) gbk += kMark;
      at = zero + 1;
      continue;
    }
    const GbkEncodingFault& fault = *piece.fault;
    gbk += Utf8ToGbk(utf8.substr(at, fault.byteOffset)).gbk;
    gbk += kMark;
    at += fault.byteOffset + std::max<std::size_t>(1, fault.utf8.size());
  }
  return gbk;
}

}  // namespace

BlockTexts MarkedBlockTexts(const Utf8Texts& texts) {
  return {WithCrLf(MarkedGbk(texts.title)), WithCrLf(MarkedGbk(texts.body)),
          WithCrLf(MarkedGbk(texts.signature))};
}

BlockTexts PrepareBlockTexts(const Utf8Texts& texts) {
  BlockTexts gbk;
  std::string message;
  std::array<bool, 3> refused{};
  const std::array<std::pair<const char*, std::string_view>, 3> given = {
      std::pair{"title", std::string_view(texts.title)},
      std::pair{"body", std::string_view(texts.body)},
      std::pair{"signature", std::string_view(texts.signature)}};
  std::array<std::string*, 3> out = {&gbk.title, &gbk.body, &gbk.signature};
  for (std::size_t i = 0; i < given.size(); ++i) {
    const std::string faults = Faults(given[i].first, given[i].second, *out[i]);
    if (faults.empty()) continue;
    refused[i] = true;
    if (!message.empty()) message += "; ";
    message += faults;
  }
  if (!message.empty()) throw TextRefused(message, refused);
  for (std::string* text : out) *text = WithCrLf(*text);
  return gbk;
}

}  // namespace prank
