/*
 * Reads [PARALLEL] DEVICES with a default of 1 and clamps it to 1..kMaxBatchWidth, so 0 gives 1
 * and 250 gives 100.
 */
#include "skyvane/forms/batch_width.h"

#include "common/platform/private_profile.h"

#include <algorithm>

namespace skyvane {

std::size_t ReadBatchWidth(const std::filesystem::path& settingsFile) {
    const int width = kit::ReadProfileInt(settingsFile, "PARALLEL", "DEVICES", 1);
    return static_cast<std::size_t>(std::clamp(width, 1, static_cast<int>(kMaxBatchWidth)));
}

} // namespace skyvane
