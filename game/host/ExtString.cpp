/*
 * Helpers for scene lookups, texts, colours, compression and number parsing that keep no state
 * between calls. Failed lookups and malformed numbers throw ExtStringError with the offending text
 * in the message. ToVector3 and ToColor share one path: parseTuple strips the enclosing units and
 * cuts at commas, then parseFloatPiece converts each number needed.
 */
#include "game/host/ExtString.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Utf8.h"
#include "engine/core/World.h"

const std::vector<std::string> ExtString::sparModeEnumStr = {"None", "Sprint", "Endurance", "Interval", "Hill"};

fe::SceneObject* ExtString::FindGo(const fe::SceneObject* go, std::string_view name) {
  if (!go) throw ExtStringError(fmt::format("FindGo: no object to look up \"{}\" below", name));
  fe::SceneObject* found = go->Find(name);
  if (!found) throw ExtStringError(fmt::format("FindGo: \"{}\" has no \"{}\" below it", go->name(), name));
  return found;
}

// The result matches arrNam in order and length; one missing path throws out of FindGo, so no
// partial list is returned.
std::vector<fe::SceneObject*> ExtString::FindGoList(const fe::SceneObject* go, const std::vector<std::string>& arrNam) {
  std::vector<fe::SceneObject*> out;
  out.reserve(arrNam.size());
  for (auto& n : arrNam) out.push_back(FindGo(go, n));
  return out;
}

void ExtString::clear(fe::SceneObject* go) {
  if (!go) return;
  for (fe::SceneObject* child : go->childrenView()) fe::Destroy(child);
}

std::vector<std::string> ExtString::Split(std::string_view data, std::string_view spStr) {
  std::vector<std::string> out;
  if (spStr.empty()) {
    // Nothing to split at: the text is one piece.
    if (!data.empty()) out.emplace_back(data);
    return out;
  }
  size_t from = 0;
  while (from <= data.size()) {
    const size_t at = data.find(spStr, from);
    const size_t end = at == std::string_view::npos ? data.size() : at;
    // Adjacent, leading or trailing separators give zero-length pieces, skipped here: "a,,b,"
    // split at "," yields "a" and "b".
    if (end > from) out.emplace_back(data.substr(from, end - from));
    if (at == std::string_view::npos) break;
    from = at + spStr.size();
  }
  return out;
}

std::vector<std::string> ExtString::SplitByLen(std::string_view str, int separatorCharNum) {
  const std::u16string units = fe::utf8::ToUtf16(str);
  // Compared as signed values, since a negative count turned unsigned would look huge. An empty
  // text comes back as one empty piece, whatever the count.
  if (units.empty() || separatorCharNum >= static_cast<long long>(units.size())) return {std::string(str)};
  std::vector<std::string> out;
  if (separatorCharNum <= 0) return out;
  const size_t n = static_cast<size_t>(separatorCharNum);
  // Division rounded up: 7 units in pieces of 3 need (7 + 2) / 3 = 3 pieces, the last of 1 unit.
  out.reserve((units.size() + n - 1) / n);
  for (size_t at = 0; at < units.size(); at += n)
    out.push_back(fe::utf8::FromUtf16(std::u16string_view(units).substr(at, n)));
  return out;
}

std::string ExtString::Color(std::string_view s, std::string_view colorCode) {
  return fmt::format("<Color=#{}ff>{}</color>", colorCode, s);
}

std::string ExtString::ColorNGUI(std::string_view s, std::string_view colorCode) {
  return fmt::format("[{}]{}[-]", colorCode, s);
}

std::string ExtString::To256(const fe::Color& color) {
  auto byte = [](float c) {
    if (!(c > 0)) return 0;  // NaN too
    // Capped at 1 before scaling, so a channel never outgrows two hex digits: 0.5 gives 127.5,
    // rounded to 128 and written as 80.
    return static_cast<int>(std::lround(std::min(c, 1.f) * 255.f));
  };
  return fmt::format("[{:02x}{:02x}{:02x}]", byte(color.r), byte(color.g), byte(color.b));
}

std::vector<std::uint8_t> ExtString::Compress(std::span<const std::uint8_t> rawData) {
  // zlib takes the input length as a uInt, so a larger size would be cut short in the cast below.
  if (rawData.size() > 0xFFFFFFFFu) throw ExtStringError("Compress: more than 4 GB in one call");
  z_stream zs{};
  // 15 window bits + 16: a gzip header and trailer around the deflate data.
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw ExtStringError("Compress: zlib could not start");
  // deflateBound gives the worst-case size for this stream, so the single Z_FINISH call below has
  // room to complete.
  std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(rawData.size())));
  zs.next_in = const_cast<Bytef*>(rawData.data());
  zs.avail_in = static_cast<uInt>(rawData.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  const size_t written = zs.total_out;
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw ExtStringError("Compress: zlib failed");
  out.resize(written);
  return out;
}

std::vector<std::uint8_t> ExtString::Compress(std::string_view rawData) {
  return Compress(std::span(reinterpret_cast<const std::uint8_t*>(rawData.data()), rawData.size()));
}

namespace {
// The start of a caller's text for an error message (texts may be huge).
std::string_view excerpt(std::string_view s) { return s.substr(0, 60); }

bool isSpace(char16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

float parseFloatPiece(std::u16string_view piece, std::string_view whole) {
  while (!piece.empty() && isSpace(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && isSpace(piece.back())) piece.remove_suffix(1);
  // std::from_chars accepts a leading minus but no plus.
  if (!piece.empty() && piece.front() == u'+') piece.remove_prefix(1);
  std::string ascii;
  for (char16_t c : piece) {
    if (c > 0x7F) throw ExtStringError(fmt::format("\"{}\": a piece is not a number", excerpt(whole)));
    ascii += static_cast<char>(c);
  }
  float v = 0;
  auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  // The end check refuses trailing text such as "1.5x"; isfinite refuses "inf" and "nan", which
  // from_chars accepts.
  if (ascii.empty() || ec != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(v))
    throw ExtStringError(fmt::format("\"{}\": \"{}\" is not a number", excerpt(whole), excerpt(ascii)));
  return v;
}

// "(a, b, c...)" -> the first `count` numbers.
std::vector<float> parseTuple(std::string_view data, size_t count) {
  const std::u16string units = fe::utf8::ToUtf16(data);
  if (units.size() < 2)
    throw ExtStringError(fmt::format("\"{}\": too short for a ({} numbers) form", excerpt(data), count));
  // The outer units are dropped without a look at what they are, so "[1,2,3]" reads like
  // "(1,2,3)".
  const std::u16string_view inner = std::u16string_view(units).substr(1, units.size() - 2);
  std::vector<std::u16string_view> pieces;
  for (size_t from = 0;;) {
    const size_t at = inner.find(u',', from);
    pieces.push_back(inner.substr(from, at == std::u16string_view::npos ? std::u16string_view::npos : at - from));
    if (at == std::u16string_view::npos) break;
    from = at + 1;
  }
  // Extra pieces are ignored and never parsed: "(1,2,3,x)" works as a vector but throws as a
  // colour.
  if (pieces.size() < count) throw ExtStringError(fmt::format("\"{}\": expected {} numbers", excerpt(data), count));
  std::vector<float> out;
  for (size_t i = 0; i < count; ++i) out.push_back(parseFloatPiece(pieces[i], data));
  return out;
}
}  // namespace

glm::vec3 ExtString::ToVector3(std::string_view data) {
  const auto v = parseTuple(data, 3);
  return {v[0], v[1], v[2]};
}

fe::Color ExtString::ToColor(std::string_view data) {
  const auto v = parseTuple(data, 4);
  return {v[0], v[1], v[2], v[3]};
}

void ExtString::AddOptionDatas(fe::Dropdown* option, const std::vector<std::string>& arr) {
  if (!option) return;
  option->ClearOptions();
  option->AddOptions(arr);
  option->RefreshShownValue();
}

// (0, 5, 0) and (3, 9, 4) are 5 apart: the height difference of 4 plays no part.
float ExtString::GetPlaneDistance(const glm::vec3& p1, const glm::vec3& p2) {
  const float dx = p1.x - p2.x, dz = p1.z - p2.z;
  return std::sqrt(dx * dx + dz * dz);
}
