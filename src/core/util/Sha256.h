// SHA-256 (FIPS 180-4) of bytes, as the hexadecimal text a file's record
// keeps: what tells a later run that the bytes it reads are the bytes a
// result was made from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tovrane {

class TSha256 {
 public:
  TSha256();
  void Add(std::string_view bytes);
  // The digest; the hash takes no more bytes after it.
  std::array<std::uint8_t, 32> Digest();
  // The digest as 64 lower-case hexadecimal digits.
  std::string HexDigest();

 private:
  void Block(const std::uint8_t* block);

  std::array<std::uint32_t, 8> FState;
  std::array<std::uint8_t, 64> FBuffer{};
  std::size_t FBuffered = 0;
  std::uint64_t FLength = 0;  // bytes added
};

std::string Sha256Hex(std::string_view bytes);
// The SHA-256 of a regular file's bytes, read in pieces; nothing when it
// cannot be read or is no regular file (a folder, a named pipe, a device).
std::optional<std::string> FileSha256Hex(const std::filesystem::path& file);
// The same, taken from the digest made earlier of the same path while the
// file's size and modification time are as they were then and it had been
// modified at least two seconds before that digest was made (a file changed
// again within a coarse clock's tick would otherwise look unchanged). For a
// list that shows the state of many files again and again.
std::optional<std::string> CachedFileSha256Hex(const std::filesystem::path& file);

}  // namespace tovrane
