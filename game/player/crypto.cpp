/*
 * Turns game texts into enciphered Base64 and back, and computes MD5 digests. The AES pair shares
 * one CBC routine for both directions, while the XXTEA pair packs bytes into 32-bit words, mixes
 * them in place and unpacks them. Both encoders finish in base64Encode and both decoders start in
 * base64Decode, so malformed text is refused before any deciphering. Failures come back as
 * nullopt, and no state is kept between calls.
 */
#include "game/player/crypto.hpp"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet: 'A' gives 0, '/' gives 63, and a byte outside it gives -1. That includes
// '=', which base64Decode therefore handles before its lookup.
constexpr std::array<int8_t, 256> makeBase64Table() {
  std::array<int8_t, 256> table{};
  for (auto& v : table) v = -1;
  for (size_t i = 0; i < kBase64Alphabet.size(); ++i)
    table[static_cast<uint8_t>(kBase64Alphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr auto kBase64Table = makeBase64Table();

// Lets unique_ptr free the context on every early return of aesCbc.
struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// One AES-256-CBC pass over whole blocks, with OpenSSL's own padding off.
std::optional<std::string> aesCbc(std::string_view bytes, std::string_view key, std::string_view iv,
                                  bool encrypt) {
  // OpenSSL takes the key and vector as bare pointers and reads 32 and 16 bytes from them, so the
  // lengths must be checked here. Whole blocks are required because padding is off.
  if (key.size() != 32 || iv.size() != 16 || bytes.size() % 16 != 0) return std::nullopt;
  if (bytes.empty()) return std::string();
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // With padding left on, enciphering would append an extra block and deciphering would expect and
  // strip OpenSSL's padding, which the zero-padded text does not have.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  std::string out(bytes.size() + 16, '\0');
  int written = 0;
  int total = 0;
  if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                       reinterpret_cast<const unsigned char*>(bytes.data()),
                       static_cast<int>(bytes.size())) != 1)
    return std::nullopt;
  total = written;
  // With padding off this adds no bytes; it fails if an incomplete block is left over.
  if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &written) != 1)
    return std::nullopt;
  total += written;
  out.resize(static_cast<size_t>(total));
  return out;
}

// XXTEA works on little-endian 32-bit words.
std::vector<uint32_t> toWords(std::string_view bytes, bool appendLength) {
  // Rounds up, so 5 bytes take 2 words, the second filled with zeros; with appendLength a third
  // word holds 5.
  size_t n = (bytes.size() + 3) / 4;
  std::vector<uint32_t> words(appendLength ? n + 1 : n, 0);
  // The step through uint8_t keeps bytes above 127 from being sign-extended into the rest of the
  // word. "ab" becomes 0x6261.
  for (size_t i = 0; i < bytes.size(); ++i)
    words[i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << ((i % 4) * 8);
  if (appendLength) words[n] = static_cast<uint32_t>(bytes.size());
  return words;
}

// byteCount must not exceed four times the number of words; decryptXXTEA checks its length word
// for this before calling.
std::string fromWords(const std::vector<uint32_t>& words, size_t byteCount) {
  std::string out(byteCount, '\0');
  for (size_t i = 0; i < byteCount; ++i) out[i] = static_cast<char>((words[i / 4] >> ((i % 4) * 8)) & 0xFF);
  return out;
}

// The mixing needs exactly four key words, so no length word is added and a key of any length is
// accepted.
std::array<uint32_t, 4> xxteaKey(std::string_view key) {
  std::array<char, 16> fixed{};
  for (size_t i = 0; i < fixed.size() && i < key.size(); ++i) fixed[i] = key[i];
  auto words = toWords(std::string_view(fixed.data(), fixed.size()), false);
  return {words[0], words[1], words[2], words[3]};
}

// Added to sum each round when enciphering and subtracted when deciphering, so both directions
// must use the same value.
constexpr uint32_t kDelta = 0x9E3779B9u;

// Unsigned arithmetic wraps at 32 bits, which both directions rely on. As e is 0 to 3, (p & 3) ^ e
// stays a valid key index.
uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const std::array<uint32_t, 4>& k) {
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void xxteaEncrypt(std::vector<uint32_t>& v, const std::array<uint32_t, 4>& k) {
  const uint32_t n = static_cast<uint32_t>(v.size());
  if (n < 2) return;
  uint32_t z = v[n - 1];
  uint32_t sum = 0;
  // Short data gets more rounds: 2 words take 32, 26 take 8, and 53 or more take 6.
  for (uint32_t rounds = 6 + 52 / n; rounds > 0; --rounds) {
    sum += kDelta;
    const uint32_t e = (sum >> 2) & 3;
    uint32_t p = 0;
    for (; p < n - 1; ++p) {
      const uint32_t y = v[p + 1];
      z = v[p] += mx(sum, y, z, p, e, k);
    }
    // The loop left p at n - 1, which mx still needs. The last word's right neighbour wraps round
    // to v[0], already changed in this round.
    const uint32_t y = v[0];
    z = v[n - 1] += mx(sum, y, z, p, e, k);
  }
}

void xxteaDecrypt(std::vector<uint32_t>& v, const std::array<uint32_t, 4>& k) {
  const uint32_t n = static_cast<uint32_t>(v.size());
  if (n < 2) return;
  const uint32_t rounds = 6 + 52 / n;
  // Wraps to the value sum had after the last enciphering round; stepping down then reaches 0
  // after exactly that many rounds.
  uint32_t sum = rounds * kDelta;
  uint32_t y = v[0];
  while (sum != 0) {
    const uint32_t e = (sum >> 2) & 3;
    uint32_t p = n - 1;
    // Runs from the last word to the first, the reverse of enciphering, so each word is undone
    // beside the neighbour values it was mixed with.
    for (; p > 0; --p) {
      const uint32_t z = v[p - 1];
      y = v[p] -= mx(sum, y, z, p, e, k);
    }
    const uint32_t z = v[n - 1];
    y = v[0] -= mx(sum, y, z, p, e, k);
    sum -= kDelta;
  }
}

}  // namespace

std::string Crypto::base64Encode(std::string_view bytes) {
  // Sized once and filled in place: the save value is about 100 KB.
  std::string out((bytes.size() + 2) / 3 * 4, '\0');
  const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
  char* o = out.data();
  size_t i = 0;
  // Written as i + 3 because size() - 3 would wrap round for inputs under three bytes.
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (static_cast<uint32_t>(in[i]) << 16) | (static_cast<uint32_t>(in[i + 1]) << 8) |
                       static_cast<uint32_t>(in[i + 2]);
    o[0] = kBase64Alphabet[(v >> 18) & 63];
    o[1] = kBase64Alphabet[(v >> 12) & 63];
    o[2] = kBase64Alphabet[(v >> 6) & 63];
    o[3] = kBase64Alphabet[v & 63];
    o += 4;
  }
  // One or two bytes may remain, and the missing ones count as zero bits. The single byte "M"
  // (0x4D) gives digits 19 and 16, so "TQ==".
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint32_t>(in[i]) << 16;
    if (rest == 2) v |= static_cast<uint32_t>(in[i + 1]) << 8;
    o[0] = kBase64Alphabet[(v >> 18) & 63];
    o[1] = kBase64Alphabet[(v >> 12) & 63];
    o[2] = rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
    o[3] = '=';
  }
  return out;
}

std::optional<std::string> Crypto::base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int8_t c[4];
    int pad = 0;
    for (int j = 0; j < 4; ++j) {
      const char ch = text[i + static_cast<size_t>(j)];
      if (ch == '=') {
        // Padding only in the last two places of the last quartet.
        if (!last || j < 2) return std::nullopt;
        c[j] = 0;
        ++pad;
        continue;
      }
      // A digit after '=' is refused, as in "TQ=A".
      if (pad > 0) return std::nullopt;
      c[j] = kBase64Table[static_cast<uint8_t>(ch)];
      if (c[j] < 0) return std::nullopt;
    }
    const uint32_t v = (static_cast<uint32_t>(c[0]) << 18) | (static_cast<uint32_t>(c[1]) << 12) |
                       (static_cast<uint32_t>(c[2]) << 6) | static_cast<uint32_t>(c[3]);
    out += static_cast<char>((v >> 16) & 0xFF);
    // Each '=' drops one byte: "TQ==" yields only the first, a quartet with one '=' yields two.
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

std::optional<std::string> Crypto::aesEncode(std::string_view cInputString, std::string_view cKey,
                                             std::string_view iv) {
  std::string padded(cInputString);
  // 5 bytes grow to 16, while 16 stay 16.
  padded.resize((padded.size() + 15) / 16 * 16, '\0');
  auto enciphered = aesCbc(padded, cKey, iv, true);
  if (!enciphered) return std::nullopt;
  return base64Encode(*enciphered);
}

std::optional<std::string> Crypto::aesDecode(std::string_view cInputString, std::string_view cKey,
                                             std::string_view iv) {
  auto bytes = base64Decode(cInputString);
  if (!bytes) return std::nullopt;
  return aesCbc(*bytes, cKey, iv, false);
}

std::string Crypto::encryptXXTEA(std::string_view data, std::string_view key) {
  if (data.empty()) return std::string();
  // The length word lets decryptXXTEA drop the fill bytes, and it guarantees the two words that
  // the mixing needs at least.
  auto words = toWords(data, true);
  xxteaEncrypt(words, xxteaKey(key));
  return base64Encode(fromWords(words, words.size() * 4));
}

std::optional<std::string> Crypto::decryptXXTEA(std::string_view base64, std::string_view key) {
  auto bytes = base64Decode(base64);
  if (!bytes) return std::nullopt;
  if (bytes->empty()) return std::string();
  // The shortest valid result is one data word plus the length word, 8 bytes.
  if (bytes->size() % 4 != 0 || bytes->size() < 8) return std::nullopt;
  auto words = toWords(*bytes, false);
  xxteaDecrypt(words, xxteaKey(key));
  // With three words room is 8, so lengths 5 to 8 are accepted. A wrong key usually shows up here,
  // as its length word seldom fits.
  const size_t length = words.back();
  const size_t room = (words.size() - 1) * 4;
  // The length word must name a byte count that fills the last data word.
  if (length > room || length + 4 <= room) return std::nullopt;
  return fromWords(words, length);
}

std::string Crypto::md5(std::string_view msg) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(msg.data(), msg.size(), digest, &size, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    // The high half goes first and zeros are kept, so byte 0x0A prints as "0a".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}
