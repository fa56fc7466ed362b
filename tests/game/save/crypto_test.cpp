// The save text's cipher envelope and the login password's cipher.
#include "game/player/crypto.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins down the exact output of the Crypto helpers, so that a change of format shows up as a
// failing comparison. The AES tests share one key and one vector and take text through zero
// padding, CBC encryption and Base64, then back again. Calls that can be refused return an empty
// result, which the tests check for. The Base64, password cipher and MD5 tests need no shared
// state and compare against fixed texts.
const std::string kKey(32, 'k');
// AES-256 takes a 32-byte key, and CBC takes a vector of one 16-byte block; a byte less in either
// is refused further down.
const std::string kIv(16, 'v');

TEST(SaveCipher, ZeroPaddingGivesTheseSizes) {
  struct Case {
    size_t plainBytes;
    size_t base64Chars;
  };
  // Padding adds nothing to a whole number of blocks; an empty text stays empty.
  const Case cases[] = {{0, 0}, {1, 24}, {15, 24}, {16, 24}, {17, 44}, {32, 44}, {33, 64}, {48, 64}};
  for (const Case& c : cases) {
    auto encoded = Crypto::aesEncode(std::string(c.plainBytes, 'a'), kKey, kIv);
    ASSERT_TRUE(encoded) << c.plainBytes;
    // 17 bytes are padded to 32, and Base64 turns each started group of 3 into 4 characters: 11
    // groups, 44 characters.
    EXPECT_EQ(encoded->size(), c.base64Chars) << c.plainBytes;
  }
}

TEST(SaveCipher, MatchesStandardAes256CbcWithoutPadding) {
  // Made with: printf 'a%.0s' {1..32} | openssl enc -aes-256-cbc -nopad -K <hex of k*32> -iv <hex of v*16> |
  // base64
  EXPECT_EQ(Crypto::aesEncode(std::string(32, 'a'), kKey, kIv),
            "3It9TW1rNH4Op3lom67sgVz2gts9JuiVZ/1qmnxntG8=");
}

TEST(SaveCipher, DecodingKeepsTheZeroPadding) {
  const std::string text = "{\"record_id\":1,\"coin\":\"123456\"}AB";  // 33 bytes
  ASSERT_EQ(text.size(), 33u);
  auto encoded = Crypto::aesEncode(text, kKey, kIv);
  ASSERT_TRUE(encoded);
  auto decoded = Crypto::aesDecode(*encoded, kKey, kIv);
  ASSERT_TRUE(decoded);
  // 33 bytes fill up to 48, so 15 zeros come back with the text. The envelope stores no length, so
  // a caller that needs the original text must cope with the zeros.
  EXPECT_EQ(*decoded, text + std::string(15, '\0'));
}

TEST(SaveCipher, RefusesWhatItCannotDecode) {
  // 20 bytes pad to 32 and encode to 44 characters; dropping the first leaves 43, which is no
  // multiple of four.
  const std::string good = *Crypto::aesEncode(std::string(20, 'x'), kKey, kIv);
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"not Base64 at all", "this is not base64!"},
      {"length not a multiple of four", good.substr(1)},
      {"padding in the middle", "QQ==QUFB"},
      {"whitespace", good.substr(0, 4) + "\n" + good.substr(4)},
      {"whole Base64 but not whole blocks", Crypto::base64Encode(std::string(17, 'z'))},
  };
  for (const Case& c : cases) EXPECT_FALSE(Crypto::aesDecode(c.text, kKey, kIv)) << c.name;
  EXPECT_FALSE(Crypto::aesEncode("abc", std::string(31, 'k'), kIv)) << "short key";
  EXPECT_FALSE(Crypto::aesDecode(good, kKey, std::string(15, 'v'))) << "short vector";
}

TEST(SaveCipher, AnotherKeyDoesNotGiveTheText) {
  const std::string text = "{\"level\":3}";
  auto encoded = Crypto::aesEncode(text, kKey, kIv);
  auto decoded = Crypto::aesDecode(*encoded, std::string(32, 'j'), kIv);
  ASSERT_TRUE(decoded);  // CBC without padding cannot tell; the JSON reader does
  // Only the first 11 bytes are compared. The whole decoded block also carries zero padding, so it
  // would differ from the text even under the right key.
  EXPECT_NE(decoded->substr(0, text.size()), text);
}

TEST(Base64, StandardAlphabetWithPadding) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // The last case passes its length because a plain C string would end at the zero byte.
  const Case cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Crypto::base64Encode(c.bytes), c.text);
    EXPECT_EQ(Crypto::base64Decode(c.text), c.bytes) << c.text;
  }
}

TEST(LoginPasswordCipher, MatchesTheCommonXxteaFormat) {
  // The widely used XXTEA text format: length word appended, key cut or
  // zero-padded to 16 bytes, Base64.
  EXPECT_EQ(Crypto::encryptXXTEA("Hello World! 你好，中国！", "1234567890"),
            "QncB1C0rHQoZ1eRiPM4dsZtRi9pNrp7sqvX76cFXvrrIHXL6");
  // Empty input gives empty output, not an encrypted length word on its own.
  EXPECT_EQ(Crypto::encryptXXTEA("", "1234567890"), "");
}

TEST(LoginPasswordCipher, RoundTripsAndUsesOnlyTheFirst16KeyBytes) {
  const std::string prefix = "d41e8b2c7f9a0356e1b4c8d2f7a9e305";
  for (const std::string data :
       {"1", "12", "123", "1234", "12345", "123456", "密码口令", "0123456789abcdef!"}) {
    const std::string withAccount = Crypto::encryptXXTEA(data, prefix + "some-account");
    EXPECT_EQ(withAccount, Crypto::encryptXXTEA(data, prefix.substr(0, 16))) << data;
    EXPECT_EQ(Crypto::decryptXXTEA(withAccount, prefix), data);
    // n data words plus the length word, four bytes each.
    EXPECT_EQ(Crypto::base64Decode(withAccount)->size(), ((data.size() + 3) / 4 + 1) * 4) << data;
  }
}

TEST(Md5, LowercaseHexDigest) {
  struct Case {
    const char* msg;
    const char* digest;
  };
  const Case cases[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
                        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
                        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"}};
  for (const Case& c : cases) EXPECT_EQ(Crypto::md5(c.msg), c.digest) << c.msg;
}

}  // namespace
