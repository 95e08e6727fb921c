#pragma once
// Stored passwords: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", PBKDF2 with HMAC-SHA-256.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace school {

struct PasswordHash {
    static constexpr unsigned kDefaultIterations = 100000;
    static constexpr unsigned kMaxIterations = 10000000; // beyond this one login would take seconds
    static constexpr std::size_t kSaltBytes = 16;
    static constexpr std::size_t kHashBytes = 32;

    unsigned iterations = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;

    // Reads a stored hash string; on failure `error` says what is wrong with it.
    static std::optional<PasswordHash> parse(std::string_view text, std::string& error);

    // True when `password` gives this hash. Compares in constant time.
    bool matches(std::string_view password) const;

    std::string toString() const;
};

// A fresh hash string for `password` with a new random salt.
std::string hashPassword(std::string_view password, unsigned iterations = PasswordHash::kDefaultIterations);

// True when `password` matches the stored hash string; false also when the string is malformed.
bool verifyPassword(std::string_view password, std::string_view hashString);

} // namespace school
