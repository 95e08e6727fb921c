#pragma once
// The logged-in student record, kept as received from the web service under "dados_aluno":
// fields separated by '*', at least nine.
#include <cstddef>
#include <string>

namespace meadow {

class Aluno {
public:
    static int Id;
    static bool prof;
    static std::string Nome;
    static int Unidade;
    static std::string Email;
    static std::string Iniciais;
    static bool TemLivro;

    // Stores the record, turns notifications on and loads the record.
    static void Salva(const std::string& valor);
    // Loads the stored record; false (members unchanged) when it is not a valid record.
    static bool Carrega();
    // A valid record: nine fields or more, fields 0 and 3 decimal integers, no field longer than
    // TAMANHO_MAXIMO_CAMPO and the whole no longer than TAMANHO_MAXIMO_REGISTRO. A real record is
    // a few hundred bytes; a bigger one is a broken or hostile answer, never stored.
    static bool RegistroValido(const std::string& valor);
    static constexpr std::size_t TAMANHO_MAXIMO_REGISTRO = 64 * 1024;
    static constexpr std::size_t TAMANHO_MAXIMO_CAMPO = 4 * 1024;
};

} // namespace meadow
