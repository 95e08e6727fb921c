/*
 * Turns the stored record into static members. Salva writes the text and calls Carrega, which
 * reads it back, checks it with RegistroValido and only then assigns, so the members come from one
 * record. Salva does not check first: its caller has to, or a bad record would be stored without
 * being loaded.
 */
#include "shell/Aluno.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "shell/Configuracoes.h"
#include "shell/NomesPlayerPrefs.h"

namespace meadow {
namespace {

// Empty fields are kept so that positions hold: "a**b" gives "a", "" and "b", and an empty text
// gives one empty field.
std::vector<std::string> fields(const std::string& valor) {
    std::vector<std::string> out(1);
    for (char c : valor) {
        if (c == '*')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The whole text has to be a number that fits an int: "12" passes; "12a", "+12" and an overflowing
// number fail.
bool decimal(const std::string& text, int& out) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

int Aluno::Id = 0;
bool Aluno::prof = false;
std::string Aluno::Nome;
int Aluno::Unidade = 0;
std::string Aluno::Email;
std::string Aluno::Iniciais;
bool Aluno::TemLivro = false;

bool Aluno::RegistroValido(const std::string& valor) {
    if (valor.size() > TAMANHO_MAXIMO_REGISTRO) return false;
    const auto f = fields(valor);
    for (const auto& campo : f)
        if (campo.size() > TAMANHO_MAXIMO_CAMPO) return false;
    int n = 0;
    return f.size() >= 9 && decimal(f[0], n) && decimal(f[3], n);
}

void Aluno::Salva(const std::string& valor) {
    engine::PreferenceStore::current().setString(NomesPlayerPrefs::DADOS_ALUNO, valor);
    // ATIVA_NOT inverts the flag, so setting it to false first makes it end true and stored as 1.
    Configuracoes::NOT_ATIVO = false;
    Configuracoes::ATIVA_NOT();
    Carrega();
}

bool Aluno::Carrega() {
    const std::string valor = engine::PreferenceStore::current().getString(NomesPlayerPrefs::DADOS_ALUNO);
    if (!RegistroValido(valor)) return false;
    const auto f = fields(valor);
    decimal(f[0], Id);
    prof = f[1].find('S') != std::string::npos;
    Nome = f[2];
    decimal(f[3], Unidade);
    Email = f[8];
    // The first three characters as the pupil reads them, not three bytes of a UTF-8 name.
    std::size_t end = 0;
    // Each pass takes a lead byte and its continuation bytes: "Zoëy" stops at end = 4 because ë
    // takes two bytes. A shorter name is taken whole.
    for (int chars = 0; end < Nome.size() && chars < 3; ++chars) {
        ++end;
        while (end < Nome.size() && (static_cast<unsigned char>(Nome[end]) & 0xC0) == 0x80) ++end;
    }
    Iniciais = Nome.substr(0, end);
    // The title is looked for in the whole record, not in one field, and without regard to case.
    TemLivro = upper(valor).find(upper(Configuracoes::NOME_LIVRO)) != std::string::npos;
    return true;
}

} // namespace meadow
