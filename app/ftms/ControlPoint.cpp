/*
 * Translates between the game's numbers and the bytes of the Fitness Machine Control Point,
 * without keeping any state. Targets are scaled, rounded and clamped into a 16-bit field behind
 * their op code; responses, status notifications and supported ranges are parsed the other way. A
 * parsed Range then serves to fit a wanted value onto the machine's steps and to map resistance
 * levels in both directions.
 */
#include "app/ftms/ControlPoint.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/ftms/ByteReader.h"

namespace fitgame::ftms {
namespace {

// Clamping comes before the narrowing cast, so a negative speed becomes 0 instead of wrapping to a
// large one. For 12.5 km/h, v is 1250 (0x04E2) and the bytes are 02 e2 04.
Bytes WithU16(Op op, long v) {
  const auto u = static_cast<uint16_t>(std::clamp(v, 0L, 0xFFFFL));
  return {static_cast<uint8_t>(op), static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>(u >> 8)};
}

// Negative values travel as two's complement: an inclination of -1.5 % is -15, or 0xFFF1, sent as
// 03 f1 ff.
Bytes WithS16(Op op, long v) {
  const auto s = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768L, 32767L)));
  return {static_cast<uint8_t>(op), static_cast<uint8_t>(s & 0xFF), static_cast<uint8_t>(s >> 8)};
}

// Six bytes: minimum and maximum (signed or not), then an unsigned step.
std::optional<Range> ParseRange(std::span<const uint8_t> bytes, bool isSigned, double scale) {
  if (bytes.size() != 6) return std::nullopt;
  ByteReader r(bytes);
  Range g;
  // The cast gives both branches the type int32_t. Without it the signed branch would be converted
  // to unsigned, and a negative minimum would turn into a huge number. The reads must stay in
  // field order, since each moves the reader on.
  g.min = (isSigned ? r.Signed(2) : static_cast<int32_t>(r.Unsigned(2))) * scale;
  g.max = (isSigned ? r.Signed(2) : static_cast<int32_t>(r.Unsigned(2))) * scale;
  g.step = r.Unsigned(2) * scale;
  // Clamp relies on min not exceeding max, because std::clamp is undefined otherwise. Equal limits
  // are accepted.
  if (g.max < g.min) return std::nullopt;
  return g;
}

}  // namespace

// Takes the raw byte, since a machine may send a code outside the enum; such a byte matches no
// case and falls through to the last return.
const char* OpName(uint8_t op) {
  switch (static_cast<Op>(op)) {
    case Op::RequestControl:
      return "request control";
    case Op::Reset:
      return "reset";
    case Op::SetTargetSpeed:
      return "set target speed";
    case Op::SetTargetInclination:
      return "set target inclination";
    case Op::SetTargetResistance:
      return "set target resistance";
    case Op::SetTargetPower:
      return "set target power";
    case Op::StartOrResume:
      return "start";
    case Op::StopOrPause:
      return "stop or pause";
    case Op::ResponseCode:
      return "response";
  }
  return "unknown op";
}

const char* ResultName(uint8_t result) {
  switch (static_cast<Result>(result)) {
    case Result::Success:
      return "success";
    case Result::NotSupported:
      return "op code not supported";
    case Result::InvalidParameter:
      return "invalid parameter";
    case Result::Failed:
      return "operation failed";
    case Result::ControlNotPermitted:
      return "control not permitted";
  }
  return "unknown result";
}

Bytes RequestControl() { return {static_cast<uint8_t>(Op::RequestControl)}; }
Bytes StartOrResume() { return {static_cast<uint8_t>(Op::StartOrResume)}; }
Bytes Stop() { return {static_cast<uint8_t>(Op::StopOrPause), 0x01}; }
Bytes Pause() { return {static_cast<uint8_t>(Op::StopOrPause), 0x02}; }
Bytes SetTargetSpeed(double kmh) { return WithU16(Op::SetTargetSpeed, std::lround(kmh * 100)); }
Bytes SetTargetInclination(double percent) { return WithS16(Op::SetTargetInclination, std::lround(percent * 10)); }
Bytes SetTargetResistance(double level) { return WithS16(Op::SetTargetResistance, std::lround(level * 10)); }
Bytes SetTargetPower(double watts) { return WithS16(Op::SetTargetPower, std::lround(watts)); }

std::optional<Response> ParseResponse(std::span<const uint8_t> bytes) {
  // Some ops answer with a parameter after the result; the three bytes
  // that matter come first.
  if (bytes.size() < 3 || bytes[0] != static_cast<uint8_t>(Op::ResponseCode)) return std::nullopt;
  return Response{bytes[1], bytes[2]};
}

double Range::Clamp(double v) const {
  // Limits first, then snaps to the nearest step counted from min, not from zero: with min 1 and
  // step 2, the value 4.2 becomes 5.
  double c = std::clamp(v, min, max);
  if (step > 0) {
    c = min + std::round((c - min) / step) * step;
    // Rounding can overshoot when max is not on a step. With 0 to 11 by 3, 11 rounds to 12 and is
    // taken back to 9. The small tolerance keeps floating-point noise from costing a step when max
    // itself is on one.
    if (c > max + 1e-9) c -= step;
  }
  // Steps of 0.1 leave 1.2000000000000002: keep what the field can carry.
  return std::round(c * 100) / 100;
}

std::optional<Range> ParseSpeedRange(std::span<const uint8_t> b) { return ParseRange(b, false, 0.01); }
std::optional<Range> ParseInclinationRange(std::span<const uint8_t> b) { return ParseRange(b, true, 0.1); }
std::optional<Range> ParseResistanceRange(std::span<const uint8_t> b) { return ParseRange(b, true, 0.1); }
std::optional<Range> ParsePowerRange(std::span<const uint8_t> b) { return ParseRange(b, true, 1); }

// For a range of 1 to 20 by 1, level 50 gives 10.5, which Clamp snaps to 11. With no range known,
// the level is used as the resistance itself.
double LevelToResistance(double level, const std::optional<Range>& range) {
  const double l = std::clamp(level, 0.0, 100.0);
  if (!range) return l;
  return range->Clamp(range->min + (range->max - range->min) * l / 100);
}

double ResistanceToLevel(double resistance, const std::optional<Range>& range) {
  if (!range) return resistance;
  // Avoids dividing by zero on a range with a single value.
  if (range->max <= range->min) return 0;
  return std::clamp((resistance - range->min) / (range->max - range->min) * 100, 0.0, 100.0);
}

StatusEvent ParseStatus(std::span<const uint8_t> b) {
  if (b.empty()) return StatusEvent::None;
  switch (b[0]) {
    case 0x02:
      // The second byte tells stop from pause, so a notification lacking it is not taken for
      // either.
      if (b.size() < 2) return StatusEvent::Other;
      return b[1] == 0x02 ? StatusEvent::PausedByUser : StatusEvent::StoppedByUser;
    case 0x03:
      return StatusEvent::StoppedBySafetyKey;
    case 0x04:
      return StatusEvent::StartedByUser;
    case 0xFF:
      return StatusEvent::ControlLost;
    default:
      return StatusEvent::Other;
  }
}

std::string Hex(std::span<const uint8_t> bytes) {
  std::string s;
  for (uint8_t b : bytes) s += fmt::format("{}0x{:02x}", s.empty() ? "" : " ", b);
  return s;
}

}  // namespace fitgame::ftms
