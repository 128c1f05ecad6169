#pragma once

// Opens a device's web page with the desktop's URL handler.
//
// Test seam: while a UrlOpenScript is alive, nothing is opened; each URL is
// recorded and the script's answer is returned.

#include <string>
#include <vector>

namespace skyvane {

// False when the desktop could not open it.
bool OpenUrl(const std::string& url);

class UrlOpenScript {
public:
    explicit UrlOpenScript(bool answer = true);
    ~UrlOpenScript();
    UrlOpenScript(const UrlOpenScript&) = delete;
    UrlOpenScript& operator=(const UrlOpenScript&) = delete;

    const std::vector<std::string>& opened() const { return opened_; }
    bool Take(const std::string& url);

private:
    UrlOpenScript* previous_;
    bool answer_;
    std::vector<std::string> opened_;
};

} // namespace skyvane
