#pragma once

// The LAN link's FTP steps on libcurl: one connection per step to the FTP
// server of the shared settings, passive mode, binary transfers, a change to
// the image path first when it is not empty. File bodies move through the
// server: the PC uploads what the handset is to fetch, and downloads what the
// handset has put there.
//
// The password is only handed to libcurl; it is never logged or traced.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace kit {

struct FtpServer {
    std::string address; // dotted IPv4; empty means no server
    int port = 21;       // 21 in the product; tests use a loopback port of their own
    std::string userName;
    std::string password;
    std::string directory; // the image path; empty: stay in the login directory
    std::chrono::seconds connectTimeout{20};
    // A transfer that moves no byte for this long fails instead of holding
    // the link thread for ever.
    std::chrono::seconds stallTimeout{60};
};

class FtpClient {
public:
    explicit FtpClient(FtpServer server);

    // RETR `name` into `localPath`. The body goes to a temporary file beside
    // `localPath`, which replaces `localPath` only once the transfer is
    // complete; on failure the old file is untouched and the temporary one
    // removed.
    bool Download(std::string_view name, const std::filesystem::path& localPath) const;
    // DELE `name` (its outcome ignored: the file may well not exist), then
    // STOR `localPath` as `name`.
    bool Upload(std::string_view name, const std::filesystem::path& localPath) const;
    // DELE `name`.
    bool Remove(std::string_view name) const;

private:
    FtpServer server_;
};

} // namespace kit
