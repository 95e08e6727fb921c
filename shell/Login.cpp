/*
 * Signs a pupil in as a sequence that waits for the school's web service without blocking the
 * screen. Logar() reads the typed values, sends them, lets RespostaLogin sort the answer and
 * stores data only for an accepted one; each failure shows one message and ends there. The stored
 * user name links the two halves: Logar() writes it and reopens the scene, and start() then finds
 * it and gives way to the menu.
 */
#include "shell/Login.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/WebClient.h"
#include "shell/Aluno.h"
#include "shell/Configuracoes.h"
#include "shell/Mensagem.h"
#include "shell/NomesPlayerPrefs.h"
#include "shell/ObjetoDaCena.h"
#include "shell/RegistroProgresso.h"
#include "shell/RespostaLogin.h"
#include "shell/controleGeral.h"

namespace meadow {

static const engine::Registration<Login> registration("Login", [](engine::TypeBuilder<Login>& t) {
    t.field("proximaCena", &Login::proximaCena)
        .field("Usuario", &Login::Usuario)
        .field("Senha", &Login::Senha)
        .field("Esconde", &Login::Esconde);
    t.op("BtnLoga", &Login::BtnLoga).op("clickFecha", &Login::clickFecha);
});

void Login::start() {
    // The stored user name alone marks a pupil as logged in.
    if (engine::PreferenceStore::current().getString(NomesPlayerPrefs::USUARIO).empty()) return;
    ObjetoDaCena::ativa(proximaCena, true, "Login", "proximaCena");
    object().setActive(false);
    Aluno::Carrega();
}

void Login::BtnLoga() { startSequence(Logar()); }

void Login::clickFecha() { controleGeral::facharAplicativo(); }

std::string Login::Endereco(const std::string& usuario, const std::string& senha) {
    using engine::WebClient;
    // Escaping keeps a typed "&" or "=" inside its value: "a&b" is sent as "a%26b" and cannot
    // begin another parameter.
    return Configuracoes::urlServidor + "?comando=login&usuario=" + WebClient::escape(usuario) +
           "&senha=" + WebClient::escape(senha);
}

void Login::mostraEsconde(const engine::ObjectRef& esconde, bool ativo) {
    // The overlay is optional; without one the login runs the same.
    if (auto* overlay = esconde.get()) overlay->setActive(ativo);
}

engine::Sequence Login::Logar() {
    // Read before the wait: the fields may be edited while the request runs.
    const std::string usuario = ObjetoDaCena::existe(Usuario, "Login", "Usuario") ? Usuario->text : std::string();
    // A missing field counts as empty text, and the request is still sent.
    const std::string senha = ObjetoDaCena::existe(Senha, "Login", "Senha") ? Senha->text : std::string();

    // Must come before SemEscola() and Endereco(), which depend on the service chosen here.
    Configuracoes::CarregaConfig();
    // The pupil sees the usual message; the log says what is really wrong, and the password
    // goes nowhere.
    if (const std::string aviso = Configuracoes::SemEscola(); !aviso.empty()) {
        engine::Log::error(aviso);
        Mensagem::Mostra(Mensagem::ERRO_INTERNET);
        co_return;
    }
    mostraEsconde(Esconde, true);
    auto request = engine::WebClient::current().get(Endereco(usuario, senha));
    co_await request;
    // Hidden before the result is looked at, so no outcome leaves the overlay over the panel.
    mostraEsconde(Esconde, false);

    if (request->error() != engine::WebError::None) {
        Mensagem::Mostra(Mensagem::ERRO_INTERNET);
        co_return;
    }
    // A request without a transport error may still bring some other page, so status and text are
    // both examined before the answer counts as a login.
    const RespostaLogin resposta = RespostaLogin::Le(request->httpStatus(), request->text());
    if (!resposta.linhaLog.empty()) engine::Log::info(resposta.linhaLog);
    switch (resposta.tipo) {
    case RespostaLogin::Tipo::SemConexao:
        engine::Log::warning(engine::concat("Login: a resposta (status ", request->httpStatus(),
                                            ") não é a do serviço de login; nada foi guardado"));
        Mensagem::Mostra(Mensagem::ERRO_INTERNET);
        co_return;
    case RespostaLogin::Tipo::Recusado:
        Mensagem::Mostra(Mensagem::LOGIN_INCORRETO);
        co_return;
    case RespostaLogin::Tipo::Invalido:
        // Checked before anything is stored, so a bad answer leaves no half-done login behind.
        engine::Log::error("Login: a resposta não traz um registro de aluno válido; nada foi guardado");
        Mensagem::Mostra(Mensagem::RESPOSTA_INVALIDA);
        co_return;
    case RespostaLogin::Tipo::Aceito:
        break;
    }
    // Removed characters are only reported; the login goes on with the record in resposta.
    if (resposta.removidos > 0)
        engine::Log::warning(engine::concat("Login: ", resposta.removidos, " caracteres de controle tirados do registro"));
    // The record is saved before the user name, because start() takes that name as proof of a
    // login. The name is the copy read before the wait, so it matches the one sent even if the
    // field has changed since.
    Aluno::Salva(resposta.registro);
    engine::PreferenceStore::current().setString(NomesPlayerPrefs::USUARIO, usuario);
    RegistroProgresso::inicializa(usuario);
    engine::Scenes::load("menuPrincipal");
    object().setActive(false);
}

} // namespace meadow
