#pragma once
// Names of the global preference keys used by the start-up and login code.
namespace meadow {

struct NomesPlayerPrefs {
    static constexpr const char* USUARIO = "usuario";
    static constexpr const char* DADOS_ALUNO = "dados_aluno";
    static constexpr const char* NOT_ATIVO = "not_ativo";
};

} // namespace meadow
