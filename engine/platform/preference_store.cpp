/*
 * Keeps text values in two key-value files, one in plain form and one enciphered. Both stores
 * leave reading and writing to their KeyValueFile; the protected one puts seal before each write
 * and open after each read. A sealed value is the base64 text of nonce, cipher text and tag in
 * that order, so seal and open must change together. The install key is loaded on first need and
 * then cached in the store: writing may create it, reading never does.
 */
#include "engine/platform/preference_store.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/log/log.hpp"
#include "engine/platform/file_io.hpp"

namespace eng {
namespace {

// A 256-bit key, GCM's usual 96-bit nonce and its full 128-bit tag. The last two also decide where
// open cuts a stored value, so changing one makes values already on the disk unreadable.
constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

std::string base64(const std::string& bytes) {
  // The extra byte takes the NUL that EVP_EncodeBlock writes after the text; the resize below
  // drops it. For 28 bytes: 4 * ((28 + 2) / 3) + 1 = 41, of which 40 are kept.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

std::optional<std::string> unbase64(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3 + 1, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock also counts the zero bytes it makes from padding, so each '=' at the end takes
  // one off: 40 characters ending in "==" decode to 30 bytes, less 2 is 28.
  size_t len = static_cast<size_t>(n);
  if (!text.empty() && text.back() == '=') --len;
  if (text.size() > 1 && text[text.size() - 2] == '=') --len;
  out.resize(len);
  return out;
}

std::optional<std::string> seal(const std::string& key, std::string_view name, std::string_view plain) {
  // Drawn anew for every call: a nonce used twice under one key breaks both the secrecy and the
  // authentication of GCM.
  std::string nonce(kNonceBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceBytes) != 1) return std::nullopt;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return std::nullopt;
  std::string cipher(plain.size(), '\0');
  std::string tag(kTagBytes, '\0');
  int len = 0;
  // The order counts: cipher, nonce length, then key and nonce. The update without an output
  // buffer feeds in the name as authenticated data only, so a value moved under another name fails
  // in open.
  bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                               reinterpret_cast<const unsigned char*>(nonce.data())) == 1 &&
            EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(name.data()),
                              static_cast<int>(name.size())) == 1 &&
            EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &len,
                              reinterpret_cast<const unsigned char*>(plain.data()),
                              static_cast<int>(plain.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cipher.data()) + len, &len) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  return base64(nonce + cipher + tag);
}

std::optional<std::string> open(const std::string& key, std::string_view name, const std::string& sealed) {
  auto raw = unbase64(sealed);
  // Even an empty value carries nonce and tag, 12 + 16 = 28 bytes. Anything shorter must stop
  // here, or the length computed for the cipher text would wrap around.
  if (!raw || raw->size() < kNonceBytes + kTagBytes) return std::nullopt;
  const std::string nonce = raw->substr(0, kNonceBytes);
  const std::string cipher = raw->substr(kNonceBytes, raw->size() - kNonceBytes - kTagBytes);
  std::string tag = raw->substr(raw->size() - kTagBytes);
  std::string plain(cipher.size(), '\0');
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return std::nullopt;
  int len = 0;
  // The tag is checked only by EVP_DecryptFinal_ex, so plain must not be used before the whole
  // chain has succeeded.
  bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                               reinterpret_cast<const unsigned char*>(nonce.data())) == 1 &&
            EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(name.data()),
                              static_cast<int>(name.size())) == 1 &&
            EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &len,
                              reinterpret_cast<const unsigned char*>(cipher.data()),
                              static_cast<int>(cipher.size())) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1 &&
            EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &len) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  return plain;
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : file_(std::move(path), 0600, "preference store") {}

// The fallback stands in when get gives nothing, not when it gives an empty text.
std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
  auto v = file_.get(key);
  return v ? *v : std::string(fallback);
}

ProtectedStore::ProtectedStore(std::string path, std::string keyPath)
    : file_(std::move(path), 0600, "protected store"), keyPath_(std::move(keyPath)) {}

// A key file of the wrong size is left in place and gives no key, even with create: a fresh key
// could not open values sealed under the old one.
std::string ProtectedStore::installKey(bool create) const {
  if (!key_.empty()) return key_;
  if (auto bytes = file_io::readAll(keyPath_, file_io::kSmallFileMaxBytes)) {
    if (bytes->size() == kKeyBytes) {
      key_ = *bytes;
      return key_;
    }
    Log::error("protected store: key file is damaged");
    return {};
  } else if (errno == EINVAL || errno == EFBIG) {
    // A pipe, a device or a huge file at its name: no key, kept out of the way.
    if (!create) return {};
    // Noted before moveAside and the log, whose own system calls may change errno.
    const bool big = errno == EFBIG;
    const auto aside = file_io::moveAside(keyPath_);
    Log::error("protected store: " + keyPath_ + " is no key file (" +
               (big ? "too large" : "not a regular file") + ")" +
               (aside ? "; moved to " + *aside : std::string()));
    if (!aside) return {};
  }
  if (!create) return {};
  std::string fresh(kKeyBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(fresh.data()), kKeyBytes) != 1) return {};
  if (!file_io::writeAllowed(keyPath_)) return {};
  auto slash = keyPath_.find_last_of('/');
  if (slash != std::string::npos && slash > 0) file_io::makeDirs(keyPath_.substr(0, slash));
  file_io::WriteOptions options;
  options.mode = 0600;
  if (!file_io::writeAtomically(keyPath_, fresh, options)) {
    Log::error("protected store: cannot write key file");
    return {};
  }
  // Cached only once the file is written: values sealed under a key that never reached the disk
  // could not be read after a restart.
  key_ = fresh;
  return key_;
}

std::optional<std::string> ProtectedStore::get(std::string_view key) const {
  auto sealed = file_.get(key);
  if (!sealed) return std::nullopt;
  // No key is created here, since a new one could not decipher a value that is already stored.
  std::string k = installKey(false);
  std::optional<std::string> plain;
  if (!k.empty()) plain = open(k, key, *sealed);
  if (!plain) Log::error("protected store: value of " + std::string(key) + " cannot be deciphered");
  return plain;
}

bool ProtectedStore::set(std::string_view key, std::string_view value) {
  std::string k = installKey(true);
  if (k.empty()) return false;
  auto sealed = seal(k, key, value);
  if (!sealed) {
    Log::error("protected store: enciphering failed");
    return false;
  }
  return file_.set(key, *sealed);
}

}  // namespace eng
