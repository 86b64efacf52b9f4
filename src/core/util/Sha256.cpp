/*
 * Computes SHA-256 over bytes fed in any pieces. Add gathers them into 64-byte blocks, Block mixes
 * each block into the eight-word state, and Digest pads, appends the bit length and reads the
 * state out. FileSha256Hex streams a regular file through one hasher, and CachedFileSha256Hex
 * reuses earlier digests per normalized absolute path, guarded by a mutex.
 */
#include "util/Sha256.h"

#include "util/FileUtils.h"

#include <chrono>
#include <map>
#include <mutex>

#include <cstdio>
#include <memory>
#include <vector>

namespace tovrane {

namespace {

// One word per round, added into t1 at round i of Block.
constexpr std::array<std::uint32_t, 64> K = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Every call passes n from 2 to 25, so neither shift reaches 32.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

TSha256::TSha256()
    : FState{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void TSha256::Block(const std::uint8_t* block) {
  std::array<std::uint32_t, 64> w{};
  // The block's 16 words are read big-endian, and the other 48 are derived from earlier ones.
  for (int i = 0; i < 16; ++i) {
    w[i] = (std::uint32_t{block[4 * i]} << 24) | (std::uint32_t{block[4 * i + 1]} << 16) |
           (std::uint32_t{block[4 * i + 2]} << 8) | std::uint32_t{block[4 * i + 3]};
  }
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  // Works on copies of the state and adds them back at the end, so each block builds on all the
  // blocks before it.
  std::uint32_t a = FState[0], b = FState[1], c = FState[2], d = FState[3];
  std::uint32_t e = FState[4], f = FState[5], g = FState[6], h = FState[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
    const std::uint32_t ch = (e & f) ^ (~e & g);
    const std::uint32_t t1 = h + s1 + ch + K[i] + w[i];
    const std::uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
    const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
    const std::uint32_t t2 = s0 + maj;
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  FState[0] += a;
  FState[1] += b;
  FState[2] += c;
  FState[3] += d;
  FState[4] += e;
  FState[5] += f;
  FState[6] += g;
  FState[7] += h;
}

void TSha256::Add(std::string_view bytes) {
  // Counted up front, because Digest reads it before adding its own padding.
  FLength += bytes.size();
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t left = bytes.size();
  // Tops up a partly filled buffer first: with 10 bytes buffered, adding 100 fills it with 54,
  // hashes it and leaves 46 in the buffer.
  if (FBuffered > 0) {
    const std::size_t take = std::min(left, FBuffer.size() - FBuffered);
    std::copy(p, p + take, FBuffer.begin() + static_cast<std::ptrdiff_t>(FBuffered));
    FBuffered += take;
    p += take;
    left -= take;
    if (FBuffered < FBuffer.size()) return;
    Block(FBuffer.data());
    FBuffered = 0;
  }
  for (; left >= 64; p += 64, left -= 64) Block(p);
  std::copy(p, p + left, FBuffer.begin());
  FBuffered = left;
}

std::array<std::uint8_t, 32> TSha256::Digest() {
  // Taken before padding, since the Add calls below raise FLength.
  const std::uint64_t bits = FLength * 8;
  static constexpr std::uint8_t Pad[64] = {0x80};
  // Pads with 0x80 and zeros to 56 bytes past a block boundary, leaving room for the 8-byte
  // length: 60 buffered bytes get 60 of padding, reaching 120. The padding is at most 64 bytes,
  // the size of Pad.
  const std::size_t padding = FBuffered < 56 ? 56 - FBuffered : 120 - FBuffered;
  Add(std::string_view(reinterpret_cast<const char*>(Pad), padding));
  std::uint8_t length[8];
  // The length goes in big-endian and completes the last block, so FBuffered is 0 before the state
  // is read out.
  for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  Add(std::string_view(reinterpret_cast<const char*>(length), 8));
  std::array<std::uint8_t, 32> digest{};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(FState[i] >> (24 - 8 * j));
  }
  return digest;
}

std::string TSha256::HexDigest() {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : Digest()) {
    text += Hex[byte >> 4];
    text += Hex[byte & 15];
  }
  return text;
}

std::string Sha256Hex(std::string_view bytes) {
  TSha256 hash;
  hash.Add(bytes);
  return hash.HexDigest();
}

std::optional<std::string> FileSha256Hex(const std::filesystem::path& file) {
  // A regular file only: a named pipe or a device would never end.
  const TFilePtr f = OpenRegularFileForReading(file);
  if (!f) return std::nullopt;
  TSha256 hash;
  std::vector<char> piece(1 << 16);
  while (true) {
    const std::size_t read = std::fread(piece.data(), 1, piece.size(), f.get());
    hash.Add(std::string_view(piece.data(), read));
    // A short read ends the loop at end of file or on error, and ferror below tells the two apart.
    // An empty file hashes as no bytes.
    if (read < piece.size()) break;
  }
  if (std::ferror(f.get())) return std::nullopt;
  return hash.HexDigest();
}

namespace {

// What the cache remembers of one file: its size and modification time when hashed, the time
// hashing began, and the digest.
struct TKnownDigest {
  std::uintmax_t Size = 0;
  std::filesystem::file_time_type Modified;
  std::filesystem::file_time_type Made;  // when the digest was made, by the file system's clock
  std::string Digest;
};

}  // namespace

std::optional<std::string> CachedFileSha256Hex(const std::filesystem::path& file) {
  static std::mutex lock;
  static std::map<std::string, TKnownDigest> known;
  std::error_code error;
  const std::string key = std::filesystem::absolute(file, error).lexically_normal().string();
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  // When the size or the time cannot be read, the file is hashed without the cache.
  if (error) return FileSha256Hex(file);
  const std::filesystem::file_time_type modified = std::filesystem::last_write_time(file, error);
  if (error) return FileSha256Hex(file);
  {
    const std::lock_guard<std::mutex> guard(lock);
    const auto it = known.find(key);
    if (it != known.end() && it->second.Size == size && it->second.Modified == modified &&
        modified + std::chrono::seconds(2) <= it->second.Made) {
      return it->second.Digest;
    }
  }
  // Taken before the file is read, so Made is no later than any byte that went into the digest.
  const std::filesystem::file_time_type made = std::filesystem::file_time_type::clock::now();
  std::optional<std::string> digest = FileSha256Hex(file);
  // Only successful digests are stored. The lock is not held while hashing, so two calls may hash
  // the same file, and the later store wins.
  if (digest) {
    const std::lock_guard<std::mutex> guard(lock);
    if (known.size() >= 4096) known.clear();  // a bound, never reached by a project's schedules
    known[key] = {size, modified, made, *digest};
  }
  return digest;
}

}  // namespace tovrane
