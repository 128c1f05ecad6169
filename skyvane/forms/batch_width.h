#pragma once

// How many blocks of a batch run at once: [PARALLEL] DEVICES in Skyvane.ini.
// Skyvane and skyvane-cli read it once at start-up (skyvane/app/main.cpp,
// skyvane/cli/main.cpp), and every batch of that run uses it (skyvane-cli's
// --parallel N instead, when given); a change to the file takes effect at the
// next start. Missing, not a number or below 1 is 1, the one-at-a-time batch;
// above kMaxBatchWidth is kMaxBatchWidth.

#include <cstddef>
#include <filesystem>

namespace skyvane {

// A search lists at most 100 devices, so no batch has more blocks.
inline constexpr std::size_t kMaxBatchWidth = 100;

std::size_t ReadBatchWidth(const std::filesystem::path& settingsFile);

} // namespace skyvane
