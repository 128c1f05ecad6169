#pragma once

// What a page of Skyvane asks of the frame that holds it: posting requests to
// the worker thread, the shared progress dialog, switching pages, and the
// window to hide while Cordivo runs. Tests hand a page a recording host.

#include "skyvane/forms/ip_change_form.h"
#include "skyvane/operations/message_block.h"

#include <cstddef>
#include <filesystem>
#include <string>

class QWidget;

namespace skyvane {

class PageHost {
public:
    virtual ~PageHost() = default;

    // A request or cancel block for the worker thread.
    virtual void PostRequest(MessageBlockPtr block) = 0;

    // The progress dialog: opening disables the frame (and does nothing while
    // one is open), closing enables it again. Texts are CP932.
    virtual void OpenProgress(const std::string& text) = 0;
    virtual void SetProgressText(const std::string& text) = 0;
    virtual void CloseProgress() = 0;

    virtual void ActivatePage(int page) = 0;
    // Fills the IP address change page with the device and activates it.
    virtual void HandOverIpChange(const IpChangeTarget& target) = 0;

    // How many blocks of a batch the pages post at once ([PARALLEL] DEVICES).
    virtual std::size_t BatchWidth() const = 0;

    virtual const std::filesystem::path& ProgramDirectory() const = 0;
    // The main frame: hidden while Cordivo runs.
    virtual QWidget& Frame() = 0;
};

} // namespace skyvane
