#pragma once
// The texts file of every language, "data/texts_" + code + ".ini", written
// from the per-language sources in dataset/texts/ (UTF-8, one "KEY = text"
// line per text, '#' starting a comment line). Russian is written in
// Windows-1251, the other languages in Windows-1252.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ContentKit {

using TextsSource = std::vector<std::pair<std::string, std::u16string>>;

// The six language codes, in the game's table order.
std::vector<std::string> TextsLanguages();

// The keys and texts of a language's source, in source order. Throws
// std::runtime_error naming the file and line for a source that cannot be
// read, a line that is no "KEY = text", a key twice, a key that is not upper
// case, or a text the texts file cannot hold (empty, with "//", or one that
// would read as a key line).
TextsSource ReadTextsSource(const std::string& code);
// The same for the bytes of a source; where names it in messages.
TextsSource ParseTextsSource(const std::string& bytes, const std::string& where);

// Writes every language's texts file. Throws std::runtime_error when a
// language lacks a key that English has, or has one English lacks.
void WriteTextsData(const std::filesystem::path& installRoot);

} // namespace ContentKit
