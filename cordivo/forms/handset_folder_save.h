#pragma once

// A save replaces the handset's folder as a whole. The files fetched so far
// are deleted when a fetch fails, so fetching straight over an earlier save
// would lose it, and melodies the handset no longer has would stay behind.
// The earlier save is therefore moved aside before the fetch, removed once the
// new save is complete and put back when it fails.
//
// Aside: the folder's name + ".previous". A run that ended in the middle of a
// save left that folder whole (moves are atomic), so the next save takes it as
// the earlier save and drops the partial folder.

#include <filesystem>

namespace kit {

class HandsetFolderSave {
public:
    explicit HandsetFolderSave(std::filesystem::path folder);

    // Moves an earlier save aside and creates the folder empty. False when
    // that fails; nothing has been moved then.
    bool Begin();
    // The new save is complete: the earlier one goes.
    void Commit();
    // The new save failed: its files go and the earlier save comes back.
    void Rollback();

private:
    std::filesystem::path folder_;
    std::filesystem::path aside_;
};

} // namespace kit
