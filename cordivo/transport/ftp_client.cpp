#include "cordivo/transport/ftp_client.h"

#include "cordivo/link/dotted_ipv4.h"

#include <curl/curl.h>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

namespace kit {
namespace {

// libcurl's global set-up, once per process, before the first handle.
void InitialiseCurl() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// A name or folder that would end an FTP command line early (and start
// another) is never sent.
bool IsCommandSafe(std::string_view text) {
    for (const char c : text) {
        if (c == '\r' || c == '\n' || c == '\0') {
            return false;
        }
    }
    return true;
}

// The URL path of a file in the login directory: every byte but the
// unreserved ones percent-encoded, so CP932 names and "#", "?" survive.
std::string EncodePathPart(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

// The server's host in the URL: a dotted address in its plain decimal form,
// since libcurl reads "010" as octal.
std::string UrlHost(const std::string& address) {
    const auto bytes = ParseDottedIpv4(address);
    if (!bytes) {
        return address;
    }
    return std::to_string((*bytes)[0]) + "." + std::to_string((*bytes)[1]) + "." +
           std::to_string((*bytes)[2]) + "." + std::to_string((*bytes)[3]);
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// One connection: log in, run the pre-commands (the directory change first),
// then the transfer of `name` or, without a name, nothing more.
class FtpSession {
public:
    FtpSession(const FtpServer& server, std::string_view name)
        : server_(server), handle_(curl_easy_init()) {
        if (!handle_) {
            return;
        }
        url_ = "ftp://" + UrlHost(server.address) + ":" + std::to_string(server.port) + "/" +
               EncodePathPart(name);
        curl_easy_setopt(handle_.get(), CURLOPT_URL, url_.c_str());
        curl_easy_setopt(handle_.get(), CURLOPT_USERNAME, server.userName.c_str());
        curl_easy_setopt(handle_.get(), CURLOPT_PASSWORD, server.password.c_str());
        // Passive mode with the plain PASV command, as IPv4 FTP servers expect.
        curl_easy_setopt(handle_.get(), CURLOPT_FTP_USE_EPSV, 0L);
        // The URL names a file in the current directory; the directory
        // change is an explicit command so that its failure is seen.
        curl_easy_setopt(handle_.get(), CURLOPT_FTP_FILEMETHOD,
                         static_cast<long>(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(handle_.get(), CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(handle_.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle_.get(), CURLOPT_CONNECTTIMEOUT,
                         static_cast<long>(server.connectTimeout.count()));
        curl_easy_setopt(handle_.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(handle_.get(), CURLOPT_LOW_SPEED_TIME,
                         static_cast<long>(server.stallTimeout.count()));
        curl_easy_setopt(handle_.get(), CURLOPT_PROTOCOLS_STR, "ftp");
        if (!server.directory.empty()) {
            AddCommand("CWD " + server.directory);
        }
    }

    bool usable() const {
        return handle_ && !server_.address.empty() && IsCommandSafe(server_.directory) &&
               IsCommandSafe(server_.userName) && IsCommandSafe(server_.password);
    }
    CURL* handle() const { return handle_.get(); }

    // A command whose failure the step ignores is marked with "*".
    void AddCommand(const std::string& line) {
        commands_.reset(curl_slist_append(commands_.release(), line.c_str()));
    }

    bool Perform() {
        if (!usable()) {
            return false;
        }
        if (commands_) {
            curl_easy_setopt(handle_.get(), CURLOPT_QUOTE, commands_.get());
        }
        return curl_easy_perform(handle_.get()) == CURLE_OK;
    }

private:
    const FtpServer& server_;
    std::unique_ptr<CURL, CurlDeleter> handle_;
    std::unique_ptr<curl_slist, SlistDeleter> commands_;
    std::string url_;
};

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* stream) {
    auto& file = *static_cast<std::ofstream*>(stream);
    file.write(data, static_cast<std::streamsize>(size * count));
    return file ? size * count : 0;
}

std::size_t ReadFromFile(char* data, std::size_t size, std::size_t count, void* stream) {
    auto& file = *static_cast<std::ifstream*>(stream);
    file.read(data, static_cast<std::streamsize>(size * count));
    return static_cast<std::size_t>(file.gcount());
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".download";
    return temporary;
}

} // namespace

FtpClient::FtpClient(FtpServer server) : server_(std::move(server)) {
    InitialiseCurl();
}

bool FtpClient::Download(std::string_view name, const std::filesystem::path& localPath) const {
    if (name.empty() || !IsCommandSafe(name)) {
        return false;
    }
    FtpSession session(server_, name);
    if (!session.usable()) {
        return false;
    }
    const std::filesystem::path temporary = TemporaryBeside(localPath);
    bool complete = false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) {
            return false;
        }
        curl_easy_setopt(session.handle(), CURLOPT_WRITEFUNCTION, WriteToFile);
        curl_easy_setopt(session.handle(), CURLOPT_WRITEDATA, &file);
        complete = session.Perform();
        file.close();
        complete = complete && !file.fail();
    }
    std::error_code error;
    if (complete) {
        std::filesystem::rename(temporary, localPath, error);
        complete = !error;
    }
    if (!complete) {
        std::filesystem::remove(temporary, error);
    }
    return complete;
}

bool FtpClient::Upload(std::string_view name, const std::filesystem::path& localPath) const {
    if (name.empty() || !IsCommandSafe(name)) {
        return false;
    }
    std::ifstream file(localPath, std::ios::binary);
    if (!file) {
        return false;
    }
    FtpSession session(server_, name);
    session.AddCommand("*DELE " + std::string(name));
    curl_easy_setopt(session.handle(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(session.handle(), CURLOPT_READFUNCTION, ReadFromFile);
    curl_easy_setopt(session.handle(), CURLOPT_READDATA, &file);
    std::error_code error;
    const auto size = std::filesystem::file_size(localPath, error);
    if (!error) {
        curl_easy_setopt(session.handle(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    }
    return session.Perform();
}

bool FtpClient::Remove(std::string_view name) const {
    if (name.empty() || !IsCommandSafe(name)) {
        return false;
    }
    FtpSession session(server_, {});
    session.AddCommand("DELE " + std::string(name));
    curl_easy_setopt(session.handle(), CURLOPT_NOBODY, 1L);
    return session.Perform();
}

} // namespace kit
