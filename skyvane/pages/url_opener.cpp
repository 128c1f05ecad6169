/*
 * Sends OpenUrl either to the desktop or to the most recently made live UrlOpenScript. Scripts
 * form a stack through previous_, so destroying a nested script brings the outer one back.
 */
#include "skyvane/pages/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace skyvane {
namespace {

UrlOpenScript* activeScript = nullptr;

} // namespace

bool OpenUrl(const std::string& url) {
    if (activeScript != nullptr)
        return activeScript->Take(url);
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

UrlOpenScript::UrlOpenScript(bool answer) : previous_(activeScript), answer_(answer) {
    activeScript = this;
}

UrlOpenScript::~UrlOpenScript() {
    activeScript = previous_;
}

bool UrlOpenScript::Take(const std::string& url) {
    opened_.push_back(url);
    return answer_;
}

} // namespace skyvane
