// The computer player's level in local games, kept in a small file of its own beside the
// settings ("Vantorn.level"), so that the settings file keeps its fixed lines. The file holds
// one line, "Standard" or "Master"; anything else, or no file, means Standard.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantorn::files {

enum class ComputerLevel : std::uint8_t { Standard, Master };

inline constexpr const char* kLevelFileName = "Vantorn.level";

ComputerLevel parseLevel(std::string_view bytes);
std::string formatLevel(ComputerLevel level);
// The level's name as the file writes it and the program shows it.
std::string_view levelName(ComputerLevel level);

ComputerLevel loadLevel(const std::filesystem::path& path);
// Replaces the file whole (safe write); false when it could not be written.
bool saveLevel(const std::filesystem::path& path, ComputerLevel level);

}  // namespace vantorn::files
