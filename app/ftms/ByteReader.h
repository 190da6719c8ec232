#pragma once
#include <cstdint>
#include <span>

namespace fitgame::ftms {

// The value of an n-byte two's complement field read as unsigned.
inline int32_t SignExtend(uint32_t u, size_t n) {
  if (n >= 4) return static_cast<int32_t>(u);
  const uint32_t sign = 1u << (8 * n - 1);
  return static_cast<int32_t>(u ^ sign) - static_cast<int32_t>(sign);
}

// Little-endian fields off a notification. Reading past the end fails the
// reader (and yields 0) instead of touching what lies beyond.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> b) : b_(b) {}
  // An unsigned field of 1 to 4 bytes.
  uint32_t Unsigned(size_t n) {
    if (n > b_.size() - pos_) {
      failed_ = true;
      pos_ = b_.size();
      return 0;
    }
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint32_t>(b_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  // A two's complement field of 1 to 4 bytes.
  int32_t Signed(size_t n) { return SignExtend(Unsigned(n), n); }
  bool failed() const { return failed_; }
  size_t left() const { return b_.size() - pos_; }

 private:
  std::span<const uint8_t> b_;
  size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace fitgame::ftms
