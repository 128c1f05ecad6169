#pragma once

// A save replaces the handset's folder as a whole, and only once it is
// complete. The new save is fetched into a folder beside the earlier one (the
// folder's name + ".partial"), which the folder check never takes for a save;
// it takes the earlier save's place when the fetch has succeeded. A failed
// fetch, a lost link or a run that ends in the middle (killed, crashed, the
// power gone) leaves the handset's folder as it was; the next save drops what
// such a run left.

#include <filesystem>

namespace kit {

class HandsetFolderSave {
public:
    explicit HandsetFolderSave(std::filesystem::path folder);

    // Makes the partial folder empty, after putting back an earlier save that
    // an interrupted run left aside. False when it cannot be made.
    bool Begin();
    // Where the new save is fetched: its data files and its melodies.
    const std::filesystem::path& partial() const { return partial_; }
    // The new save is complete: it takes the earlier one's place. False when
    // that fails; the earlier save then stays and the new one goes.
    bool Commit();
    // The new save failed: it goes, and the earlier one stays.
    void Rollback();

private:
    std::filesystem::path folder_;
    std::filesystem::path partial_;
};

} // namespace kit
