#pragma once

#include <openssl/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Password hashing for the demo accounts and reset tokens, on OpenSSL's primitives.
namespace svc::crypto {

using Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    void update(const std::uint8_t* data, std::size_t size);
    void update(std::string_view text);
    Digest finish();

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx_;
};

Digest sha256(std::string_view data);
Digest hmacSha256(std::string_view key, std::string_view message);
std::vector<std::uint8_t> pbkdf2HmacSha256(std::string_view password, const std::vector<std::uint8_t>& salt,
                                           std::uint32_t iterations, std::size_t length);

std::string toHex(const std::uint8_t* data, std::size_t size);
std::string toHex(const std::vector<std::uint8_t>& bytes);
std::string toHex(const Digest& digest);
std::optional<std::vector<std::uint8_t>> fromHex(std::string_view hex);

// Bytes from the operating system's random source.
std::vector<std::uint8_t> randomBytes(std::size_t count);

// Compares without an early exit, so the time taken does not tell how much of a hash matched.
bool equalConstantTime(std::string_view a, std::string_view b);

// Stored form: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
std::string hashPassword(std::string_view password, std::uint32_t iterations);
bool verifyPassword(std::string_view password, std::string_view stored);

} // namespace svc::crypto
