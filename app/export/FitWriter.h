#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace fitgame::exporting {

// The FIT file format's framing: the 14-byte header, definition and data
// messages, and the CRCs. Written here because no FIT library is packaged
// for the system; only the little-endian, normal-header form is produced.
class FitWriter {
 public:
  enum BaseType : uint8_t {
    Enum = 0x00,
    UInt8 = 0x02,
    UInt16 = 0x84,
    UInt32 = 0x86,
    UInt32z = 0x8C,
  };
  struct Field {
    uint8_t number;
    BaseType type;
  };
  // A field's value; `Invalid` writes the base type's "no value".
  static constexpr uint64_t Invalid = ~0ull;

  // Defines local message `local` (0-15) as global message `global` with
  // these fields, in this order.
  void Define(uint8_t local, uint16_t global, std::initializer_list<Field> fields);
  // One data message of local message `local`; values in the defined order.
  void Write(uint8_t local, std::initializer_list<uint64_t> values);
  // The whole file: header (with its CRC), the messages, the file CRC.
  std::string Finish() const;

  static uint16_t Crc(uint16_t crc, const uint8_t* data, size_t n);

 private:
  std::vector<Field> defined_[16];
  std::string data_;
};

}  // namespace fitgame::exporting
