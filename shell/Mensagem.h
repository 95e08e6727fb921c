#pragma once
// The message box of the login: a new box from the start-up component's template per message.
#include <functional>
#include <string>

namespace meadow {

class Mensagem {
public:
    static inline const std::string LOGIN_INCORRETO = "Usuário ou senha incorreto.";
    static inline const std::string ERRO_INTERNET = "Não foi possível conectar ao servidor, por favor verifique sua internet.";
    // The service answered with a page that holds no student record.
    static inline const std::string RESPOSTA_INVALIDA =
        "O servidor da escola respondeu de um jeito inesperado. Tente de novo mais tarde.";

    static inline const std::string PERGUNTA_SAIR_CONTA =
        "Sair da conta? Para entrar de novo você vai precisar da sua senha.";
    static inline const std::string PERGUNTA_FECHAR = "Fechar o aplicativo?";

    // A screen whose scene could not be opened (TelaNaoAbriu), with its button.
    static inline const std::string TELA_NAO_ABRIU =
        "Não foi possível abrir esta tela.\nToque em Voltar. Se acontecer de novo, reinstale o aplicativo.";
    static inline const std::string VOLTAR = "Voltar";
    // The same when every way back failed too: the button closes the app.
    static inline const std::string APP_NAO_ABRIU =
        "Não foi possível abrir as telas.\nToque em Fechar e reinstale o aplicativo.";
    static inline const std::string FECHAR = "Fechar";

    // Creates a box from Estaticos.CaixaMsg at the scene's top level showing txt.
    static void Mostra(const std::string& txt);
    // The same box asking txt with "Sim" and "Não"; "Sim" runs `sim`.
    static void Pergunta(const std::string& txt, std::function<void()> sim);
};

} // namespace meadow
