#pragma once
// The message box of the login: a new box from the start-up component's template per message.
#include <string>

namespace meadow {

class Mensagem {
public:
    static inline const std::string LOGIN_INCORRETO = "Usuário ou senha incorreto.";
    static inline const std::string ERRO_INTERNET = "Não foi possível conectar ao servidor, por favor verifique sua internet.";
    // The service answered with a page that holds no student record.
    static inline const std::string RESPOSTA_INVALIDA =
        "O servidor da escola respondeu de um jeito inesperado. Tente de novo mais tarde.";

    // Creates a box from Estaticos.CaixaMsg at the scene's top level showing txt.
    static void Mostra(const std::string& txt);
};

} // namespace meadow
