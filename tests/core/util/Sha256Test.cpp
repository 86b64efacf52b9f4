// The digests are those of FIPS 180-4's examples, as sha256sum gives them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "TestSupport.h"
#include "util/Sha256.h"

namespace tovrane {
namespace {

TEST(Sha256, DigestsOfTheStandardsExamples) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the length no longer fits the first block's padding.
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // A million bytes, added in pieces that straddle the 64-byte blocks.
  TSha256 hash;
  const std::string piece(997, 'a');
  std::size_t added = 0;
  while (added + piece.size() <= 1000000) {
    hash.Add(piece);
    added += piece.size();
  }
  hash.Add(std::string(1000000 - added, 'a'));
  EXPECT_EQ(hash.HexDigest(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

class Sha256File : public test::TFolderTest {};

TEST_F(Sha256File, AFilesDigestIsThatOfItsBytes) {
  const std::string bytes(200000, '\x7f');
  test::WriteFile(FFolder / "f.bin", bytes);
  EXPECT_EQ(FileSha256Hex(FFolder / "f.bin"), Sha256Hex(bytes));
  EXPECT_EQ(FileSha256Hex(FFolder / "missing.bin"), std::nullopt);
  // No regular file: nothing, at once (a named pipe with no writer would never end).
  ASSERT_EQ(::mkfifo((FFolder / "pipe").c_str(), 0600), 0);
  for (const char* other : {"pipe", "."}) {
    EXPECT_EQ(FileSha256Hex(FFolder / other), std::nullopt) << other;
    EXPECT_EQ(CachedFileSha256Hex(FFolder / other), std::nullopt) << other;
  }
  EXPECT_EQ(FileSha256Hex("/dev/zero"), std::nullopt);
}

}  // namespace
}  // namespace tovrane
