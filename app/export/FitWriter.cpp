/*
 * Collects FIT messages in a byte buffer and wraps them in a header and checksums at the end.
 * Define writes a message's layout and remembers its fields; Write uses them to size and check the
 * values that follow. A local message must therefore be defined before it is written. Finish comes
 * last, since the header holds the size of the data.
 */
#include "app/export/FitWriter.h"

namespace fitgame::exporting {
namespace {

size_t SizeOf(FitWriter::BaseType t) {
  switch (t) {
    case FitWriter::Enum:
    case FitWriter::UInt8:
      return 1;
    case FitWriter::UInt16:
      return 2;
    case FitWriter::UInt32:
    case FitWriter::UInt32z:
      return 4;
  }
  return 1;
}

// The "z" type keeps zero for "no value"; the other types use their largest value.
uint64_t InvalidOf(FitWriter::BaseType t) {
  switch (t) {
    case FitWriter::Enum:
    case FitWriter::UInt8:
      return 0xFF;
    case FitWriter::UInt16:
      return 0xFFFF;
    case FitWriter::UInt32:
      return 0xFFFFFFFF;
    case FitWriter::UInt32z:
      return 0;
  }
  return 0;
}

// Lowest byte first, as the definitions announce: 2132 (0x0854) is stored as 54 08.
void Put(std::string& out, uint64_t v, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

// Handles each byte as two four-bit halves, the low one first, so a table of 16 entries is enough.
// Passing a previous result as `crc` continues the sum over further data.
uint16_t FitWriter::Crc(uint16_t crc, const uint8_t* data, size_t n) {
  static constexpr uint16_t kTable[16] = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
                                          0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400};
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = data[i];
    uint16_t t = kTable[crc & 0xF];
    crc = static_cast<uint16_t>(((crc >> 4) & 0x0FFF) ^ t ^ kTable[b & 0xF]);
    t = kTable[crc & 0xF];
    crc = static_cast<uint16_t>(((crc >> 4) & 0x0FFF) ^ t ^ kTable[(b >> 4) & 0xF]);
  }
  return crc;
}

void FitWriter::Define(uint8_t local, uint16_t global, std::initializer_list<Field> fields) {
  local &= 0x0F;
  // Bit 0x40 marks a definition; a data message carries the bare local number.
  data_.push_back(static_cast<char>(0x40 | local));
  data_.push_back(0);  // reserved
  data_.push_back(0);  // little-endian
  Put(data_, global, 2);
  data_.push_back(static_cast<char>(fields.size()));
  for (const Field& f : fields) {
    data_.push_back(static_cast<char>(f.number));
    data_.push_back(static_cast<char>(SizeOf(f.type)));
    data_.push_back(static_cast<char>(f.type));
  }
  // Defining the same local number again replaces its layout for later writes.
  defined_[local].assign(fields);
}

void FitWriter::Write(uint8_t local, std::initializer_list<uint64_t> values) {
  local &= 0x0F;
  const std::vector<Field>& fields = defined_[local];
  data_.push_back(static_cast<char>(local));
  auto v = values.begin();
  for (const Field& f : fields) {
    const uint64_t invalid = InvalidOf(f.type);
    // Values left out at the end are written as "no value", and surplus ones are ignored.
    uint64_t x = v != values.end() ? *v++ : Invalid;
    // A value that does not fit its field is no value, not a wrapped one.
    const uint64_t max = SizeOf(f.type) == 8 ? ~0ull : (1ull << (8 * SizeOf(f.type))) - 1;
    // For example, 300 in a UInt8 field is stored as 0xFF.
    if (x == Invalid || x > max || (f.type != UInt32z && x == invalid)) x = invalid;
    Put(data_, x, SizeOf(f.type));
  }
}

std::string FitWriter::Finish() const {
  std::string out;
  out.push_back(14);    // header size
  out.push_back(0x20);  // protocol 2.0
  Put(out, 2132, 2);    // profile 21.32
  Put(out, data_.size(), 4);
  out += ".FIT";
  // Covers the 12 header bytes so far; the last CRC covers the full header and the messages.
  Put(out, Crc(0, reinterpret_cast<const uint8_t*>(out.data()), out.size()), 2);
  out += data_;
  Put(out, Crc(0, reinterpret_cast<const uint8_t*>(out.data()), out.size()), 2);
  return out;
}

}  // namespace fitgame::exporting
