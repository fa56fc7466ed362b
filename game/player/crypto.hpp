#pragma once
// Text ciphers of the game: the save text's AES-256-CBC with zero padding and
// Base64, the login password's XXTEA with Base64, and an MD5 digest.
// Keys and vectors passed here are never logged.
#include <optional>
#include <string>
#include <string_view>

class Crypto {
 public:
  // Pads the bytes with zeros to a multiple of 16 (none when already one; an
  // empty text stays empty), enciphers with AES-256-CBC under the 32 bytes of
  // key and the 16 bytes of iv, and encodes as Base64. nullopt when the key
  // or vector has the wrong length.
  static std::optional<std::string> aesEncode(std::string_view cInputString, std::string_view cKey,
                                              std::string_view iv);
  // Base64-decodes and deciphers; the zero padding is kept. nullopt when the
  // text is not Base64, its length is not a multiple of 16 bytes, or the key
  // or vector has the wrong length.
  static std::optional<std::string> aesDecode(std::string_view cInputString, std::string_view cKey,
                                              std::string_view iv);

  // XXTEA of the bytes (with their length appended as one more word) under
  // the first 16 bytes of key (zero-padded when shorter), as Base64. An empty
  // text gives an empty text.
  static std::string encryptXXTEA(std::string_view data, std::string_view key);
  // The reverse; nullopt when the text is not Base64 or its length word does
  // not fit.
  static std::optional<std::string> decryptXXTEA(std::string_view base64, std::string_view key);

  // 32 lowercase hexadecimal digits.
  static std::string md5(std::string_view msg);

  // Standard alphabet with "=" padding.
  static std::string base64Encode(std::string_view bytes);
  // Strict: only the standard alphabet, length a multiple of 4, padding only
  // at the end, no whitespace.
  static std::optional<std::string> base64Decode(std::string_view text);
};
