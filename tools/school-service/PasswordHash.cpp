/*
 * Turns passwords into salted hash strings and checks passwords against them. hashPassword() draws
 * a salt, runs derive() and writes the result with toString(); parse() reads such a string back
 * into its parts. matches() repeats derive() with the stored salt and iteration count and compares
 * the outcome. Because each string carries its own count, hashes of different cost can be used
 * side by side.
 */
#include "tools/school-service/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>

namespace school {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";

// The casts to int hold for the iteration count because both callers' values are capped at
// 10000000.
std::vector<unsigned char> derive(std::string_view password, const std::vector<unsigned char>& salt,
                                  unsigned iterations, std::size_t length) {
    std::vector<unsigned char> out(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1)
        throw std::runtime_error("school-service: PBKDF2 failed");
    return out;
}

std::optional<std::vector<unsigned char>> fromHex(std::string_view hex) {
    // Two digits make one byte, so an odd length is an error. An empty text is not: it gives zero
    // bytes, and parse() has to check the size.
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<unsigned char> bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned value = 0;
        const char* first = hex.data() + 2 * i;
        auto [end, ec] = std::from_chars(first, first + 2, value, 16);
        // from_chars() stops at the first character that is no hex digit, so "4g" would read as 4;
        // comparing `end` refuses it. Upper and lower case digits both work.
        if (ec != std::errc() || end != first + 2) return std::nullopt;
        bytes[i] = static_cast<unsigned char>(value);
    }
    return bytes;
}

std::string toHex(const std::vector<unsigned char>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // High half first, with leading zeros kept: the byte 10 becomes "0a".
        out += digits[b >> 4];
        out += digits[b & 0xf];
    }
    return out;
}

// Empty parts are kept, so a missing or extra "$" changes the number of parts and parse() notices.
std::vector<std::string_view> splitAtDollar(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('$', start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

} // namespace

std::optional<PasswordHash> PasswordHash::parse(std::string_view text, std::string& error) {
    const auto parts = splitAtDollar(text);
    if (parts.size() != 4 || parts[0] != kScheme) {
        error = "not a hash string of the form pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>";
        return std::nullopt;
    }
    PasswordHash result;
    const auto& count = parts[1];
    // "12x" stops before the end, "-1" does not parse as unsigned, and a number too large for the
    // type sets an error code; the test below catches all three.
    auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), result.iterations);
    if (count.empty() || ec != std::errc() || end != count.data() + count.size() || result.iterations < 1 ||
        result.iterations > kMaxIterations) {
        error = "the iteration count must be a whole number from 1 to " + std::to_string(kMaxIterations);
        return std::nullopt;
    }
    auto salt = fromHex(parts[2]);
    // Accepts salts shorter than the 16 bytes made here, down to 8.
    if (!salt || salt->size() < 8) {
        error = "the salt must be at least 8 bytes written as hex digits";
        return std::nullopt;
    }
    auto hash = fromHex(parts[3]);
    // matches() compares as many bytes as the stored hash has. An empty one would equal the result
    // for any password, so the exact length is required here.
    if (!hash || hash->size() != kHashBytes) {
        error = "the hash must be 32 bytes written as 64 hex digits";
        return std::nullopt;
    }
    result.salt = std::move(*salt);
    result.hash = std::move(*hash);
    return result;
}

bool PasswordHash::matches(std::string_view password) const {
    const auto derived = derive(password, salt, iterations, hash.size());
    return CRYPTO_memcmp(derived.data(), hash.data(), hash.size()) == 0;
}

std::string PasswordHash::toString() const {
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + toHex(salt) + "$" + toHex(hash);
}

std::string hashPassword(std::string_view password, unsigned iterations) {
    // The same range as in parse(), so a string made here can be read back.
    if (iterations < 1 || iterations > PasswordHash::kMaxIterations)
        throw std::invalid_argument("school-service: iteration count out of range");
    PasswordHash made;
    made.iterations = iterations;
    made.salt.resize(PasswordHash::kSaltBytes);
    // Without random bytes it throws, as an all-zero salt would be the same for each password.
    if (RAND_bytes(made.salt.data(), static_cast<int>(made.salt.size())) != 1)
        throw std::runtime_error("school-service: cannot make a random salt");
    made.hash = derive(password, made.salt, iterations, PasswordHash::kHashBytes);
    return made.toString();
}

// The reason for a malformed string is dropped; callers who need it use parse() directly.
bool verifyPassword(std::string_view password, std::string_view hashString) {
    std::string error;
    const auto parsed = PasswordHash::parse(hashString, error);
    return parsed && parsed->matches(password);
}

} // namespace school
