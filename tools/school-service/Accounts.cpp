/*
 * Loads the accounts file and answers whether a user name and password belong together. load()
 * reads the bytes with a size limit and hands them to parse(), which checks the JSON shape, each
 * password hash and each student record before an account is kept. The first problem throws
 * AccountsError, so a caller gets either a complete list or none. check() then works on that list
 * without changing it.
 */
#include "tools/school-service/Accounts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace school {
namespace {

constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
constexpr std::size_t kMinRecordFields = 9;
constexpr std::array kFields = {"usuario", "senha", "registro"};

// Keeps empty fields, so n stars give n + 1 fields: "a**b" yields "a", "" and "b", and an empty
// text yields one empty field. The views point into `text`, which must outlive them.
std::vector<std::string_view> splitAtStar(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('*', start);
        // At the last field `end` is npos; the length is then larger than what remains, and
        // substr() stops at the end of the text.
        fields.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

bool isDecimal(std::string_view field) {
    std::size_t digits = field.starts_with('-') ? 1 : 0;
    // At least one digit must follow the optional sign, so "" and "-" fail while "-5" passes. The
    // size of the number is not limited.
    return field.size() > digits && std::all_of(field.begin() + static_cast<std::ptrdiff_t>(digits), field.end(),
                                                [](char c) { return c >= '0' && c <= '9'; });
}

// What is wrong with a student record the app must be able to read out of the answer page, if anything.
std::string recordProblem(std::string_view record) {
    if (record == "0") return "\"0\" is the answer for refused credentials";
    for (char c : record) {
        // Where char is signed, the bytes of "ã" are negative and would count as below 0x20; the
        // unsigned value lets UTF-8 text through.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '<' || c == '^') return std::string("must not contain '") + c + "' (it would cut the answer short)";
        if (byte < 0x20 || byte == 0x7f) return "must not contain control characters";
    }
    const auto fields = splitAtStar(record);
    if (fields.size() < kMinRecordFields)
        return "needs at least 9 fields separated by '*', has " + std::to_string(fields.size());
    if (!isDecimal(fields[0])) return "field 0 (Id) must be a decimal number";
    if (!isDecimal(fields[3])) return "field 3 (school unit) must be a decimal number";
    return {};
}

} // namespace

Accounts Accounts::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AccountsError(file.string() + ": cannot open the accounts file");
    std::string text;
    char buffer[65536];
    // The last read usually comes up short and fails, yet its bytes count. A file of 70000 bytes
    // gives 65536, then 4464 with the stream failed, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) throw AccountsError(file.string() + ": the accounts file is too large");
    }
    // Reaching the end also leaves the stream failed, so only bad() tells a real read error from a
    // normal finish.
    if (in.bad()) throw AccountsError(file.string() + ": cannot read the accounts file");
    return parse(text, file.string());
}

Accounts Accounts::parse(std::string_view json, std::string_view source) {
    const std::string where(source);
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        throw AccountsError(where + ": not valid JSON: " + e.what());
    }
    // contains() has to come before the index: on a non-const object, operator[] would insert a
    // missing key as null.
    if (!root.is_object() || !root.contains("accounts") || !root["accounts"].is_array())
        throw AccountsError(where + ": expected an object with an \"accounts\" array");
    // Unknown keys are errors here and in each entry, so a misspelt key is reported instead of
    // being ignored.
    for (const auto& [key, value] : root.items())
        if (key != "accounts") throw AccountsError(where + ": unknown top-level key \"" + key + "\"");

    Accounts result;
    const auto& list = root["accounts"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        std::string name = "accounts[" + std::to_string(i) + "]";
        // Captures `name` by reference, so messages raised after the user name is known include
        // it, as in: accounts[0] (usuario "ana").
        auto entryError = [&](const std::string& what) { return AccountsError(where + ": " + name + ": " + what); };
        if (!entry.is_object()) throw entryError("must be an object with \"usuario\", \"senha\" and \"registro\"");
        if (entry.contains("usuario") && entry["usuario"].is_string())
            name += " (usuario \"" + entry["usuario"].get<std::string>() + "\")";
        for (const auto& [key, value] : entry.items())
            if (std::find(kFields.begin(), kFields.end(), key) == kFields.end())
                throw entryError("unknown key \"" + key + "\"");
        for (const char* field : kFields)
            if (!entry.contains(field) || !entry[field].is_string())
                throw entryError(std::string("\"") + field + "\" must be a text");

        Account account;
        account.usuario = entry["usuario"].get<std::string>();
        if (account.usuario.empty()) throw entryError("\"usuario\" must not be empty");
        // check() stops at the first match, so a second account with the same name could never log
        // in.
        const bool taken = std::any_of(result.accounts_.begin(), result.accounts_.end(),
                                       [&](const Account& a) { return a.usuario == account.usuario; });
        if (taken) throw entryError("the user name appears twice");
        std::string problem;
        auto hash = PasswordHash::parse(entry["senha"].get<std::string>(), problem);
        if (!hash) throw entryError("\"senha\": " + problem);
        account.senha = std::move(*hash);
        account.registro = entry["registro"].get<std::string>();
        // From here on `problem` holds the record's fault; an empty text means there is none.
        problem = recordProblem(account.registro);
        if (!problem.empty()) throw entryError("\"registro\": " + problem);
        result.accounts_.push_back(std::move(account));
    }
    return result;
}

// An unknown name and a wrong password both give nullopt, so the caller cannot tell them apart.
// Only the matching account's record is returned, as a copy.
std::optional<std::string> Accounts::check(std::string_view usuario, std::string_view senha) const {
    const auto found =
        std::find_if(accounts_.begin(), accounts_.end(), [&](const Account& a) { return a.usuario == usuario; });
    if (found == accounts_.end()) {
        // As much work as a wrong password, so timing does not tell which user names exist.
        static const PasswordHash decoy = [] {
            std::string unused;
            return *PasswordHash::parse(hashPassword("decoy"), unused);
        }();
        (void)decoy.matches(senha);
        return std::nullopt;
    }
    if (!found->senha.matches(senha)) return std::nullopt;
    return found->registro;
}

} // namespace school
