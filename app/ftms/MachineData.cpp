/*
 * Turns notification bytes into typed fields, or into a text saying why they were refused. Machine
 * data is table-driven: LayoutOf picks the layout for the kind, DecodeMachineData walks it flag
 * bit by flag bit reading the announced fields, and Store scales each value into MachineFields.
 * Nothing in the bytes marks where a field begins, so a wrong width or order in a layout shifts
 * everything read after it. Heart rate is decoded by hand, with the same rule that the length must
 * match the flags.
 */
#include "app/ftms/MachineData.h"

#include <fmt/format.h>

#include <array>
#include <initializer_list>

#include "app/ftms/ByteReader.h"

namespace fitgame::ftms {
namespace {

// Where a field's value goes; Skip reads it and keeps nothing (averages,
// paces the game does not show).
enum class To : uint8_t {
  Skip,
  Speed,
  Distance,
  Elapsed,
  Incline,
  Energy,
  HeartRate,
  Cadence,
  Resistance,
  Power,
  Steps,
  Pace500,  // seconds per 500 m: a rower's speed
};

// How to read one value: its width in the notification, its sign, and the factor that brings it to
// the game's unit. A raw speed of 1234 with scale 0.01 is 12.34 km/h. The unknown value is
// compared with the raw number, before sign and scale are applied.
struct Field {
  To to;
  uint8_t bytes;
  bool isSigned;
  double scale;
  uint32_t unknown = 0;  // the raw value meaning "not available" (0: none)
};

// The fields one flag bit announces, in their order.
struct Group {
  // An initializer_list does not own its elements. Copying a Group, as the layouts do with
  // kEnergy, shares the same array, so a shared group has to live as long as the tables that use
  // it.
  std::initializer_list<Field> fields;
};

// A group's place in the list is its bit number, so a flag whose values are unwanted still needs
// its entry. Bits beyond the last group are not looked at; if they announce bytes, those are left
// over and the notification is refused.
struct Layout {
  size_t flagBytes;
  // By flag bit. Bit 0 is "more data": its fields come when it is clear.
  std::initializer_list<Group> groups;
};

// The width is what matters here: the bytes must be consumed to reach the next field, while Store
// drops the value.
constexpr Field Skip(uint8_t bytes) { return {To::Skip, bytes, false, 1}; }
// A total of 0xFFFF leaves energy empty instead of reporting 65535 kcal.
constexpr Field kEnergyTotal{To::Energy, 2, false, 1, 0xFFFF};
const Group kEnergy{{kEnergyTotal, Skip(2), Skip(1)}};  // total, per hour, per minute

const Layout kTreadmill{2,
                        {
                            {{{To::Speed, 2, false, 0.01}}},
                            {{Skip(2)}},                               // average speed
                            {{{To::Distance, 3, false, 1}}},           // total distance
                            {{{To::Incline, 2, true, 0.1}, Skip(2)}},  // inclination, ramp angle
                            {{Skip(2), Skip(2)}},                      // elevation gain up, down
                            {{Skip(1)}},                               // instantaneous pace
                            {{Skip(1)}},                               // average pace
                            kEnergy,
                            {{{To::HeartRate, 1, false, 1}}},
                            {{Skip(1)}},  // metabolic equivalent
                            {{{To::Elapsed, 2, false, 1}}},
                            {{Skip(2)}},                           // remaining time
                            {{Skip(2), {To::Power, 2, true, 1}}},  // force on belt, power
                        }};

// Cadence comes in half turns here: a raw 181 is 90.5 rpm.
const Layout kBike{2,
                   {
                       {{{To::Speed, 2, false, 0.01}}},
                       {{Skip(2)}},
                       {{{To::Cadence, 2, false, 0.5}}},
                       {{Skip(2)}},  // average cadence
                       {{{To::Distance, 3, false, 1}}},
                       {{{To::Resistance, 2, true, 1}}},
                       {{{To::Power, 2, true, 1}}},
                       {{Skip(2)}},  // average power
                       kEnergy,
                       {{{To::HeartRate, 1, false, 1}}},
                       {{Skip(1)}},
                       {{{To::Elapsed, 2, false, 1}}},
                       {{Skip(2)}},
                   }};

// The group on the inverted bit 0 holds stroke rate and count, not speed. A rower's speed comes
// from the pace on bit 3, so it is missing when that bit is clear.
const Layout kRower{2,
                    {
                        {{{To::Cadence, 1, false, 0.5}, {To::Steps, 2, false, 1}}},  // stroke rate, count
                        {{Skip(1)}},                                                 // average stroke rate
                        {{{To::Distance, 3, false, 1}}},
                        {{{To::Pace500, 2, false, 1}}},
                        {{Skip(2)}},  // average pace
                        {{{To::Power, 2, true, 1}}},
                        {{Skip(2)}},
                        {{{To::Resistance, 2, true, 1}}},
                        kEnergy,
                        {{{To::HeartRate, 1, false, 1}}},
                        {{Skip(1)}},
                        {{{To::Elapsed, 2, false, 1}}},
                        {{Skip(2)}},
                    }};

// The flags take three bytes here. Cadence is in whole steps a minute, unlike the half units of
// the bike and rower.
const Layout kCrossTrainer{3,
                           {
                               {{{To::Speed, 2, false, 0.01}}},
                               {{Skip(2)}},
                               {{{To::Distance, 3, false, 1}}},
                               {{{To::Cadence, 2, false, 1}, Skip(2)}},  // steps a minute, average
                               {{Skip(2)}},                              // stride count
                               {{Skip(2), Skip(2)}},                     // elevation gain
                               {{{To::Incline, 2, true, 0.1}, Skip(2)}},
                               {{{To::Resistance, 2, true, 1}}},
                               {{{To::Power, 2, true, 1}}},
                               {{Skip(2)}},
                               kEnergy,
                               {{{To::HeartRate, 1, false, 1}}},
                               {{Skip(1)}},
                               {{{To::Elapsed, 2, false, 1}}},
                               {{Skip(2)}},
                               {{}},  // movement direction: a flag with no field
                           }};

const Layout& LayoutOf(MachineKind k) {
  switch (k) {
    case MachineKind::Treadmill:
      return kTreadmill;
    case MachineKind::Bike:
      return kBike;
    case MachineKind::Rower:
      return kRower;
    case MachineKind::CrossTrainer:
      return kCrossTrainer;
  }
  // Reached only by a value outside the enumerators.
  return kTreadmill;
}

void Store(MachineFields& f, const Field& field, double raw) {
  const double v = raw * field.scale;
  switch (field.to) {
    case To::Skip:
      break;
    case To::Speed:
      f.speed = v;
      break;
    case To::Distance:
      f.distance = v;
      break;
    case To::Elapsed:
      f.elapsedTime = v;
      break;
    case To::Incline:
      f.incline = v;
      break;
    case To::Energy:
      f.energy = v;
      break;
    case To::HeartRate:
      f.heartRate = v;
      break;
    case To::Cadence:
      f.cadence = v;
      break;
    case To::Resistance:
      f.resistance = v;
      break;
    case To::Power:
      f.power = v;
      break;
    case To::Steps:
      f.stepCount = v;
      break;
    // 500 m in v seconds is 500 / v m/s, and times 3.6 that is 1800 / v km/h: a pace of 120 s
    // gives 15 km/h.
    case To::Pace500:
      // 0 s per 500 m is a rower standing still, not an infinite speed.
      f.speed = v > 0 ? 1800.0 / v : 0.0;
      break;
  }
}

}  // namespace

const char* KindName(MachineKind k) {
  switch (k) {
    case MachineKind::Treadmill:
      return "treadmill";
    case MachineKind::Bike:
      return "bike";
    case MachineKind::Rower:
      return "rower";
    case MachineKind::CrossTrainer:
      return "crosstrainer";
  }
  return "?";
}

uint16_t DataCharacteristic(MachineKind k) {
  switch (k) {
    case MachineKind::Treadmill:
      return 0x2ACD;
    case MachineKind::Bike:
      return 0x2AD2;
    case MachineKind::Rower:
      return 0x2AD1;
    case MachineKind::CrossTrainer:
      return 0x2ACE;
  }
  return 0;
}

// Searches through DataCharacteristic, so the UUIDs are written down once. A new kind must also
// join the list here, or its characteristic is not recognised.
std::optional<MachineKind> KindOfCharacteristic(uint16_t uuid16) {
  for (MachineKind k : {MachineKind::Treadmill, MachineKind::Bike, MachineKind::Rower, MachineKind::CrossTrainer})
    if (DataCharacteristic(k) == uuid16) return k;
  return std::nullopt;
}

// For example, treadmill bytes 04 00 E8 03 F4 01 00 have flags 0x0004. Bit 0 is clear, so speed
// follows: 1000 * 0.01 = 10 km/h. Bit 2 is set, so three bytes of distance follow: 500 m. That
// uses all 7 bytes and the notification is accepted.
Decoded DecodeMachineData(MachineKind kind, std::span<const uint8_t> bytes) {
  const Layout& layout = LayoutOf(kind);
  Decoded out;
  if (bytes.size() < layout.flagBytes) {
    out.error = fmt::format("{} data: {} bytes, shorter than its flags", KindName(kind), bytes.size());
    return out;
  }
  ByteReader r(bytes);
  const uint32_t flags = r.Unsigned(layout.flagBytes);
  MachineFields f;
  int bit = 0;
  for (const Group& g : layout.groups) {
    // Bit 0 works the other way round from the rest: clear means its fields are there.
    const bool present = bit == 0 ? (flags & 1u) == 0 : (flags & (1u << bit)) != 0;
    ++bit;
    if (!present) continue;
    for (const Field& field : g.fields) {
      const uint32_t u = r.Unsigned(field.bytes);
      // This leaves only the inner loop. The groups after it are still tried, so the check below
      // relies on the reader continuing to report the failure.
      if (r.failed()) break;
      // The bytes are already consumed, so skipping the store keeps the later fields in step and
      // leaves this one empty.
      if (field.unknown != 0 && u == field.unknown) continue;
      Store(f, field, field.isSigned ? SignExtend(u, field.bytes) : static_cast<double>(u));
    }
  }
  if (r.failed()) {
    // Two hex digits a flag byte: 0x0004 for a treadmill, 0x000004 for a cross trainer.
    out.error = fmt::format("{} data: {} bytes, shorter than flags 0x{:0{}x} announce", KindName(kind), bytes.size(),
                            flags, layout.flagBytes * 2);
    return out;
  }
  // Left-over bytes mean the layout and the flags disagree, so the values already read may be
  // misplaced too.
  if (r.left() != 0) {
    out.error = fmt::format("{} data: {} bytes, {} more than flags 0x{:0{}x} announce", KindName(kind), bytes.size(),
                            r.left(), flags, layout.flagBytes * 2);
    return out;
  }
  // Set only after both length checks, so the caller gets either fields or an error, not a partial
  // result.
  out.fields = f;
  return out;
}

// For example, 10 48 00 03 has flags 0x10, a one-byte rate of 72 and one RR interval of 768 / 1024
// = 0.75 s.
DecodedHeartRate DecodeHeartRate(std::span<const uint8_t> bytes) {
  DecodedHeartRate out;
  ByteReader r(bytes);
  // Empty input has no check of its own: this read fails and is reported below, after the other
  // reads.
  const uint32_t flags = r.Unsigned(1);
  HeartRate h;
  // Bit 0 chooses the width of the rate, two bytes or one.
  h.bpm = static_cast<int>(r.Unsigned((flags & 1u) ? 2 : 1));
  if (flags & 0x08u) h.energyKj = static_cast<int>(r.Unsigned(2));
  if (r.failed()) {
    out.error = fmt::format("heart rate: {} bytes, shorter than flags 0x{:02x} announce", bytes.size(), flags);
    return out;
  }
  if (flags & 0x10u) {
    // RR intervals fill the rest, two bytes each, in 1/1024 s.
    if (r.left() % 2 != 0) {
      out.error = fmt::format("heart rate: {} bytes leave half an RR interval", bytes.size());
      return out;
    }
    while (r.left() > 0) h.rrSeconds.push_back(r.Unsigned(2) / 1024.0);
  }
  // The RR loop uses up the rest, so this can only fire when the RR flag is clear.
  if (r.left() != 0) {
    out.error =
        fmt::format("heart rate: {} bytes, {} more than flags 0x{:02x} announce", bytes.size(), r.left(), flags);
    return out;
  }
  out.rate = h;
  return out;
}

}  // namespace fitgame::ftms
