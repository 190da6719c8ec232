// Arbitrary notifications from a Bluetooth fitness machine or strap: the
// first byte picks the characteristic, the rest is its value. No decoder may
// read past the end, and what one accepts must fit in the bytes it was given.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/ftms/ControlPoint.h"
#include "app/ftms/MachineData.h"
#include "fuzz/FuzzSupport.h"

namespace ftms = fitgame::ftms;

namespace {

void Check(bool ok, const char* what) { fuzz::Check(ok, "ftms_notifications", what); }

// An absent field passes, since a notification need not carry every field; only a present one must
// be finite.
void CheckFinite(const std::optional<double>& v) {
  if (v) Check(std::isfinite(*v), "a decoded field is not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // Empty when the input is a single byte, so the decoders are also run on zero-length values.
  const std::span<const uint8_t> value(data + 1, size - 1);
  switch (data[0] % 8) {
    case 0:
    case 1:
    case 2:
    case 3: {
      // Within these cases the remainder by 4 equals the one by 8, so each case tests its own
      // kind: a byte of 10 gives 2 both ways.
      const auto kind = static_cast<ftms::MachineKind>(data[0] % 4);
      const ftms::Decoded d = ftms::DecodeMachineData(kind, value);
      // Exactly one of the two must be there.
      Check(d.fields.has_value() != !d.error.empty(), "neither fields nor a reason, or both");
      if (d.fields) {
        const auto& f = *d.fields;
        for (const auto* v : {&f.speed, &f.distance, &f.elapsedTime, &f.incline, &f.energy, &f.heartRate, &f.cadence,
                              &f.resistance, &f.power, &f.stepCount})
          CheckFinite(*v);
        Check(!f.speed || *f.speed >= 0, "a negative speed");
      }
      break;
    }
    case 4: {
      const auto h = ftms::DecodeHeartRate(value);
      Check(h.rate.has_value() != !h.error.empty(), "neither a rate nor a reason, or both");
      // An interval takes two bytes, and the strict comparison keeps at least one byte for the
      // rest: 5 bytes allow at most 2 intervals.
      if (h.rate) Check(h.rate->rrSeconds.size() * 2 < value.size(), "more RR intervals than bytes");
      break;
    }
    case 5:
      if (auto r = ftms::ParseResponse(value)) Check(value.size() >= 3, "a response from fewer than 3 bytes");
      break;
    // There is no result to compare here; the call only exercises the parser's reads.
    case 6:
      (void)ftms::ParseStatus(value);
      break;
    default:
      // The same bytes go through all four parsers, and each range accepted is checked on its own.
      for (auto parse :
           {ftms::ParseSpeedRange, ftms::ParseInclinationRange, ftms::ParseResistanceRange, ftms::ParsePowerRange})
        if (auto r = parse(value)) {
          Check(r->min <= r->max, "a range upside down");
          const double level = ftms::LevelToResistance(value.empty() ? 0 : value[0], r);
          // The small margin absorbs floating-point rounding at either end of the range.
          Check(level >= r->min - 1e-9 && level <= r->max + 1e-9, "a mapped level outside its range");
        }
  }
  return 0;
}
