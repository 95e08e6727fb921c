#pragma once
// The order of the gallery: newest first. Saved pictures carry their day in the name
// ("Pintura_5-3-2025-973.png"); the time of day in the name runs hour, minute and second together
// without padding, so it cannot be read back, and the file time orders the pictures of one day.
// A file without a date in its name is placed by its file time alone.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace meadow {

// year × 10000 + month × 100 + day from a "Pintura_" or "Selfie_" name, if it has a valid date.
std::optional<int> diaNoNome(const std::string& nome);

// The names (files in `pasta`), newest first.
std::vector<std::string> maisNovasPrimeiro(const std::filesystem::path& pasta, std::vector<std::string> nomes);

} // namespace meadow
