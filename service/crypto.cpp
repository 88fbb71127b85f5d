/*
 * Wraps OpenSSL's hashing, key derivation and random bytes, and builds password records on top of
 * them. Hashing a password draws a new salt, derives a hash and joins scheme, iteration count,
 * salt and hash into one text. Verifying splits that text, derives again with the stored count and
 * salt, and compares the results. Since each record carries its own settings, a different
 * iteration count for new passwords leaves older records usable.
 */
#include "service/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <charconv>
#include <cstdlib>

namespace svc::crypto {
namespace {

// Written at the front of each record and compared on verification, so changing it makes existing
// records fail.
constexpr std::string_view kScheme{"pbkdf2-sha256"};
// These sizes apply to new records only; verification takes the lengths from the record itself.
constexpr std::size_t kSaltBytes{16};
constexpr std::size_t kHashBytes{32};

std::string_view bytesView(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace

// The context is released by its deleter, and the digest is started here so that update can be
// called straight away.
Sha256::Sha256() : ctx_{EVP_MD_CTX_new(), &EVP_MD_CTX_free} {
    EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr);
}

void Sha256::update(const std::uint8_t* data, std::size_t size) {
    EVP_DigestUpdate(ctx_.get(), data, size);
}

void Sha256::update(std::string_view text) {
    update(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Ends the computation. The context is not started again, so each object serves one message: any
// number of updates, then one finish.
Digest Sha256::finish() {
    Digest out{};
    unsigned int length{0};
    EVP_DigestFinal_ex(ctx_.get(), out.data(), &length);
    return out;
}

Digest sha256(std::string_view data) {
    Sha256 hash{};
    hash.update(data);
    return hash.finish();
}

// Key and message are passed with their lengths, so zero bytes inside them count as data.
Digest hmacSha256(std::string_view key, std::string_view message) {
    Digest out{};
    unsigned int length{0};
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), out.data(), &length);
    return out;
}

std::vector<std::uint8_t> pbkdf2HmacSha256(std::string_view password, const std::vector<std::uint8_t>& salt,
                                           std::uint32_t iterations, std::size_t length) {
    std::vector<std::uint8_t> out(length);
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                      static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                      static_cast<int>(length), out.data());
    return out;
}

std::string toHex(const std::uint8_t* data, std::size_t size) {
    static constexpr std::string_view digits{"0123456789abcdef"};
    std::string out{};
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // The high half of the byte goes first, so 175 becomes "af".
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0x0f];
    }
    return out;
}

std::string toHex(const std::vector<std::uint8_t>& bytes) {
    return toHex(bytes.data(), bytes.size());
}

std::string toHex(const Digest& digest) {
    return toHex(digest.data(), digest.size());
}

// Accepts upper and lower case digits. Each pair must be consumed whole, so "0x" fails because
// parsing stops at the x. Empty text gives an empty vector, not a failure, and callers that need
// bytes must check for that.
std::optional<std::vector<std::uint8_t>> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out{};
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value{0};
        const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (error != std::errc{} || end != hex.data() + i + 2) {
            return std::nullopt;
        }
        out.push_back(static_cast<std::uint8_t>(value));
    }
    return out;
}

std::vector<std::uint8_t> randomBytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
        // No secure randomness: fail closed rather than hand out guessable salts or tokens.
        std::abort();
    }
    return out;
}

bool equalConstantTime(std::string_view a, std::string_view b) {
    // The sizes must match first, because CRYPTO_memcmp reads a.size() bytes from both sides. Its
    // running time does not depend on where the bytes differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string hashPassword(std::string_view password, std::uint32_t iterations) {
    const std::vector<std::uint8_t> salt{randomBytes(kSaltBytes)};
    const std::vector<std::uint8_t> hash{pbkdf2HmacSha256(password, salt, iterations, kHashBytes)};
    // With 1000 iterations the record is "pbkdf2-sha256$1000$", 32 hex digits of salt, "$" and 64
    // hex digits of hash. The same password gives a different record each time because the salt is
    // new.
    return std::string{kScheme} + "$" + std::to_string(iterations) + "$" + toHex(salt) + "$" + toHex(hash);
}

bool verifyPassword(std::string_view password, std::string_view stored) {
    std::array<std::string_view, 4> parts{};
    std::size_t start{0};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The first three parts end at a "$", and a missing one fails the check. The last part
        // takes all that remains, so a surplus "$" lands in it and is refused below.
        const std::size_t end{i + 1 < parts.size() ? stored.find('$', start) : stored.size()};
        if (end == std::string_view::npos) {
            return false;
        }
        parts[i] = stored.substr(start, end - start);
        start = end + 1;
    }
    if (parts[0] != kScheme || parts[3].find('$') != std::string_view::npos) {
        return false;
    }
    std::uint32_t iterations{0};
    const auto [end, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    if (error != std::errc{} || end != parts[1].data() + parts[1].size() || iterations == 0) {
        return false;
    }
    const auto salt = fromHex(parts[2]);
    const auto expected = fromHex(parts[3]);
    // An empty hash has to be refused: the derived value would be empty too, and two empty values
    // compare as equal for whatever password was given.
    if (!salt || !expected || expected->empty()) {
        return false;
    }
    const std::vector<std::uint8_t> actual{pbkdf2HmacSha256(password, *salt, iterations, expected->size())};
    return equalConstantTime(bytesView(actual.data(), actual.size()),
                             bytesView(expected->data(), expected->size()));
}

} // namespace svc::crypto
