/*
 * Seals short texts with libsodium's secretbox and returns them as hexadecimal text. The sealed
 * bytes are the nonce, then the authentication code, then the ciphertext, and `open` takes them
 * apart in the same order. Both read the key file anew on each call; only `seal` creates a key.
 */
#include "engine/io/secret_box.h"

#include <sodium.h>

#include <vector>

#include "engine/core/faults.h"
#include "engine/io/file_utils.h"

namespace engine {
namespace {

constexpr size_t kNonceBytes = crypto_secretbox_NONCEBYTES;
constexpr size_t kOverhead = kNonceBytes + crypto_secretbox_MACBYTES;

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

SecretBox::SecretBox(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {
    if (sodium_init() < 0) throw Error("the encryption library cannot start");
}

std::optional<std::string> SecretBox::readKey() const {
    std::error_code ignored;
    // On failure `file_size` returns the largest value, so a missing file and one of the wrong
    // length both count as no key.
    if (std::filesystem::file_size(keyFile_, ignored) != crypto_secretbox_KEYBYTES) return {};
    return readFile(keyFile_);
}

std::string SecretBox::drawKey() const {
    std::string key(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(key.data(), key.size());
    // The key is stored before it is used. If that throws, nothing has been sealed with a key that
    // would be lost.
    writeFile(keyFile_, key);
    return key;
}

std::string SecretBox::seal(std::string_view secret) const {
    const std::optional<std::string> stored = readKey();
    const std::string key = stored ? *stored : drawKey();
    std::vector<unsigned char> box(kOverhead + secret.size());
    // A fresh nonce each time makes the same secret seal to different text.
    randombytes_buf(box.data(), kNonceBytes);
    crypto_secretbox_easy(box.data() + kNonceBytes, bytesOf(secret), secret.size(), box.data(), bytesOf(key));
    // Two digits per byte, and one place for the closing zero that libsodium writes.
    std::vector<char> digits(2 * box.size() + 1);
    return sodium_bin2hex(digits.data(), digits.size(), box.data(), box.size());
}

std::optional<std::string> SecretBox::open(std::string_view sealed) const {
    const std::optional<std::string> key = readKey();
    std::vector<unsigned char> box(sealed.size() / 2);
    // This check also keeps the subtraction below from wrapping around.
    if (!key || box.size() < kOverhead) return {};
    if (sodium_hex2bin(box.data(), box.size(), sealed.data(), sealed.size(), nullptr, nullptr, nullptr) != 0) return {};

    std::string secret(box.size() - kOverhead, '\0');
    const int failed =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()), box.data() + kNonceBytes,
                                   box.size() - kNonceBytes, box.data(), bytesOf(*key));
    return failed ? std::nullopt : std::optional(secret);
}

}  // namespace engine
