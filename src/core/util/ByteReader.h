// Bounds-checked reading of the packed little-endian records of the older
// binary files. Reading past the end throws EEndOfData; nothing is ever
// allocated from a count found in the file.
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/Encoding.h"

namespace tovrane {

class EEndOfData : public std::runtime_error {
 public:
  EEndOfData() : std::runtime_error("Stream read error") {}
};

class TByteReader {
 public:
  explicit TByteReader(std::string_view data) : FData(data) {}

  std::size_t Position() const noexcept { return FPos; }
  std::size_t Remaining() const noexcept { return FData.size() - FPos; }
  bool AtEnd() const noexcept { return FPos >= FData.size(); }

  // Throws unless count records of size bytes can still be read.
  void RequireRecords(std::int64_t count, std::size_t size) const {
    if (count < 0 || static_cast<std::uint64_t>(count) > Remaining() / (size == 0 ? 1 : size)) {
      throw EEndOfData();
    }
  }

  std::string_view Bytes(std::size_t n) {
    if (n > Remaining()) {
      throw EEndOfData();
    }
    const std::string_view b = FData.substr(FPos, n);
    FPos += n;
    return b;
  }

  void Skip(std::size_t n) { Bytes(n); }

  std::uint8_t U8() { return static_cast<std::uint8_t>(Bytes(1)[0]); }
  bool Bool8() { return U8() != 0; }

  std::int32_t I32() {
    const std::string_view b = Bytes(4);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
      v = (v << 8) | static_cast<std::uint8_t>(b[static_cast<std::size_t>(i)]);
    }
    return static_cast<std::int32_t>(v);
  }

  double F64() {
    const std::string_view b = Bytes(8);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
      v = (v << 8) | static_cast<std::uint8_t>(b[static_cast<std::size_t>(i)]);
    }
    double d = 0.0;
    std::memcpy(&d, &v, sizeof d);
    return d;
  }

  // A length byte and a field of `capacity` single-byte characters
  // (Windows-1252), as UTF-8. A length above the capacity is cut to it.
  std::string ShortString(std::size_t capacity) {
    const std::string_view field = Bytes(capacity + 1);
    const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(field[0]), capacity);
    return Windows1252ToUtf8(field.substr(1, length));
  }

 private:
  std::string_view FData;
  std::size_t FPos = 0;
};

}  // namespace tovrane
