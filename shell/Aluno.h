#pragma once
// The logged-in student record, kept as received from the web service under "dados_aluno":
// fields separated by '*', at least nine.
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
    // A valid record: nine fields or more, fields 0 and 3 decimal integers.
    static bool RegistroValido(const std::string& valor);
};

} // namespace meadow
