/*
 * Sorts picture names newest first by building one key per file and comparing the keys in
 * descending order. The day comes from the name where diaNoNome can read one, otherwise from the
 * file time in local time. Both use the same numeric form, so they compare directly.
 */
#include "gallery/OrdemGaleria.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <regex>
#include <system_error>
#include <tuple>

namespace meadow {

std::optional<int> diaNoNome(const std::string& nome) {
    // A "-2" … before ".png" is what a second picture of the same second gets.
    static const std::regex formato(R"(^(?:Pintura|Selfie)_(\d{1,2})-(\d{1,2})-(\d{4})-\d+(?:-\d+)?\.png$)");
    std::smatch m;
    if (!std::regex_match(nome, m, formato)) return std::nullopt;
    const int dia = std::stoi(m[1]), mes = std::stoi(m[2]), ano = std::stoi(m[3]);
    if (dia < 1 || dia > 31 || mes < 1 || mes > 12) return std::nullopt;
    // The year weighs most, so integer order follows the calendar: 5-3-2025 gives 20250305, above
    // 28-2-2025 with 20250228.
    return ano * 10000 + mes * 100 + dia;
}

namespace {

struct Chave {
    int dia = 0;
    std::filesystem::file_time_type quando{};
    std::string nome;
};

int diaLocal(std::filesystem::file_time_type t) {
    const auto sistema = std::chrono::file_clock::to_sys(t);
    const std::time_t segundos = std::chrono::system_clock::to_time_t(sistema);
    std::tm local{};
    if (!localtime_r(&segundos, &local)) return 0;
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

} // namespace

std::vector<std::string> maisNovasPrimeiro(const std::filesystem::path& pasta, std::vector<std::string> nomes) {
    std::vector<Chave> chaves;
    chaves.reserve(nomes.size());
    for (auto& nome : nomes) {
        Chave c;
        std::error_code erro;
        c.quando = std::filesystem::last_write_time(pasta / nome, erro);
        if (erro) c.quando = {};
        // With no date in the name and no readable file time the day is 0, below any day read from
        // a name.
        c.dia = diaNoNome(nome).value_or(erro ? 0 : diaLocal(c.quando));
        // Moved only now, because the path and the day above still read nome.
        c.nome = std::move(nome);
        chaves.push_back(std::move(c));
    }
    std::sort(chaves.begin(), chaves.end(), [](const Chave& a, const Chave& b) {
        return std::tie(a.dia, a.quando, a.nome) > std::tie(b.dia, b.quando, b.nome);
    });
    std::vector<std::string> ordem;
    ordem.reserve(chaves.size());
    for (auto& c : chaves) ordem.push_back(std::move(c.nome));
    return ordem;
}

} // namespace meadow
