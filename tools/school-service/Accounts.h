#pragma once
// The pupils and teachers the service knows, read from an accounts file:
//   {"accounts":[{"usuario":"ana","senha":"pbkdf2-sha256$...","registro":"12*N*Ana Souza*305*..."}]}
// "registro" is the "*"-separated student record the service answers for accepted credentials.
#include "tools/school-service/PasswordHash.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace school {

class AccountsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Account {
    std::string usuario; // exactly as the pupil types it (UTF-8)
    PasswordHash senha;
    std::string registro;
};

class Accounts {
public:
    Accounts() = default;

    // Throws AccountsError naming the file, the entry and what is wrong with it.
    static Accounts load(const std::filesystem::path& file);
    // The same for a text already read; `source` names it in messages.
    static Accounts parse(std::string_view json, std::string_view source);

    // The student record when the user name (compared byte for byte) and the password are accepted.
    std::optional<std::string> check(std::string_view usuario, std::string_view senha) const;

    const std::vector<Account>& all() const { return accounts_; }

private:
    std::vector<Account> accounts_;
};

} // namespace school
