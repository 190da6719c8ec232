#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fitgame::ftms {

// The four kinds of fitness machine, each known by its data characteristic.
enum class MachineKind { Treadmill, Bike, Rower, CrossTrainer };

const char* KindName(MachineKind k);  // "treadmill", "bike", "rower", "crosstrainer"
// The data characteristic's 16-bit UUID (0x2ACD, 0x2AD2, 0x2AD1, 0x2ACE).
uint16_t DataCharacteristic(MachineKind k);
std::optional<MachineKind> KindOfCharacteristic(uint16_t uuid16);

// What one notification says, in the game's units. A field the machine did
// not send stays empty.
struct MachineFields {
  std::optional<double> speed;        // km/h
  std::optional<double> distance;     // metres
  std::optional<double> elapsedTime;  // seconds
  std::optional<double> incline;      // percent
  std::optional<double> energy;       // kcal
  std::optional<double> heartRate;    // beats a minute
  std::optional<double> cadence;      // rpm, strokes or steps a minute
  std::optional<double> resistance;   // the machine's own level
  std::optional<double> power;        // W
  std::optional<double> stepCount;    // strokes on a rower
};

// The fields, or why the notification was refused.
struct Decoded {
  std::optional<MachineFields> fields;
  std::string error;
};

// One notification of the machine's data characteristic: flags first, then
// the fields the flags announce, little-endian. A notification shorter or
// longer than its flags say is refused whole.
Decoded DecodeMachineData(MachineKind kind, std::span<const uint8_t> bytes);

struct HeartRate {
  int bpm = 0;
  std::optional<int> energyKj;
  std::vector<double> rrSeconds;
};
struct DecodedHeartRate {
  std::optional<HeartRate> rate;
  std::string error;
};
// One Heart Rate Measurement notification.
DecodedHeartRate DecodeHeartRate(std::span<const uint8_t> bytes);

}  // namespace fitgame::ftms
