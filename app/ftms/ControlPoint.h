#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fitgame::ftms {

// Fitness Machine Control Point op codes.
enum class Op : uint8_t {
  RequestControl = 0x00,
  Reset = 0x01,
  SetTargetSpeed = 0x02,
  SetTargetInclination = 0x03,
  SetTargetResistance = 0x04,
  SetTargetPower = 0x05,
  StartOrResume = 0x07,
  StopOrPause = 0x08,
  ResponseCode = 0x80,
};
const char* OpName(uint8_t op);

enum class Result : uint8_t {
  Success = 0x01,
  NotSupported = 0x02,
  InvalidParameter = 0x03,
  Failed = 0x04,
  ControlNotPermitted = 0x05,
};
const char* ResultName(uint8_t result);

using Bytes = std::vector<uint8_t>;

// The writes, parameters little-endian in the machine's units.
Bytes RequestControl();
Bytes StartOrResume();
Bytes Stop();
Bytes Pause();
Bytes SetTargetSpeed(double kmh);            // u16, 0.01 km/h
Bytes SetTargetInclination(double percent);  // s16, 0.1 %
Bytes SetTargetResistance(double level);     // s16, 0.1 of the machine's level
Bytes SetTargetPower(double watts);          // s16, 1 W

// The machine's indication answering a write: 0x80, the op, the result.
struct Response {
  uint8_t op;
  uint8_t result;
};
std::optional<Response> ParseResponse(std::span<const uint8_t> bytes);

// A supported range (speed 0x2AD4, inclination 0x2AD5, resistance 0x2AD6,
// power 0x2AD8): minimum, maximum, smallest step, in the target's units.
struct Range {
  double min = 0, max = 0, step = 0;
  // Within [min, max], on the steps up from min (no steps when step is 0).
  double Clamp(double v) const;
};
std::optional<Range> ParseSpeedRange(std::span<const uint8_t> bytes);
std::optional<Range> ParseInclinationRange(std::span<const uint8_t> bytes);
std::optional<Range> ParseResistanceRange(std::span<const uint8_t> bytes);
std::optional<Range> ParsePowerRange(std::span<const uint8_t> bytes);

// The game's 0-100 resistance levels onto the machine's range and back.
double LevelToResistance(double level, const std::optional<Range>& range);
double ResistanceToLevel(double resistance, const std::optional<Range>& range);

// What a Fitness Machine Status notification tells the host.
enum class StatusEvent { None, StoppedByUser, PausedByUser, StoppedBySafetyKey, StartedByUser, ControlLost, Other };
StatusEvent ParseStatus(std::span<const uint8_t> bytes);

// "0x08 0x02": a write as the log shows it.
std::string Hex(std::span<const uint8_t> bytes);

}  // namespace fitgame::ftms
