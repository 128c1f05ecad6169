#pragma once

// A fresh directory for one test, removed with everything in it afterwards.

#include "common/platform/path_text.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kit::test {

// Folders an installer's kit may live in: plain ASCII; a Japanese user's
// Downloads folder; a blank; "表" whose second CP932 byte is "\"; "ユーザー",
// whose UTF-8 bytes are also valid CP932 text (read as CP932 they name another
// folder); "café", which CP932 cannot hold. UTF-8, "/" between folders.
inline const std::vector<std::string> kProgramFolderNames{
    "kit", "ダウンロード/山田のキット", "my kit", "表示", "ユーザー", "café",
};

class TempDir {
public:
    TempDir() : TempDir("") {}
    // The directory is the folder `utf8Folder` (see kProgramFolderNames)
    // inside a fresh one.
    explicit TempDir(std::string_view utf8Folder) {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() /
                ("kit-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        // With the system's separators throughout (on Windows the backslash),
        // as the paths the kit itself makes and hands on.
        path_ = utf8Folder.empty() ? root_ : root_ / PathFromUtf8(utf8Folder);
        path_.make_preferred();
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // Windows removes no file marked read-only, POSIX nothing from a
        // folder without write permission.
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(root_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(root_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The fresh folder the directory lies in (the directory itself for a
    // plain TempDir): whatever a test made must stay below it.
    const std::filesystem::path& root() const { return root_; }

    // `name` is UTF-8, as the kit's own file names.
    std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
        const auto file = (path_ / PathFromUtf8(name)).make_preferred();
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / PathFromUtf8(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // What lies below root() but neither in the directory nor on the way to
    // it: whatever a program made beside the folder it lives in.
    std::vector<std::filesystem::path> MadeOutside() const {
        const auto startsWith = [](const std::filesystem::path& path,
                                   const std::filesystem::path& prefix) {
            auto p = path.begin();
            for (auto q = prefix.begin(); q != prefix.end(); ++q, ++p) {
                if (p == path.end() || *p != *q) {
                    return false;
                }
            }
            return true;
        };
        std::vector<std::filesystem::path> outside;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
            if (!startsWith(entry.path(), path_) && !startsWith(path_, entry.path())) {
                outside.push_back(entry.path());
            }
        }
        return outside;
    }

private:
    std::filesystem::path root_;
    std::filesystem::path path_;
};

} // namespace kit::test
