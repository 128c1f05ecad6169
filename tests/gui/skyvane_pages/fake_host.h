/*
 * Records what a page asks of its frame: each PageHost call lands in a public field that the tests
 * read and reset, and posted requests pile up in order. Result builds the reply block a page
 * receives for an operation that was started.
 */
#pragma once

// A page host that records what a page asks of the frame.

#include "skyvane/pages/page_host.h"

#include <QWidget>
#include <optional>
#include <vector>

namespace skyvane::test {

class FakeHost : public PageHost {
public:
    // The default directory holds nothing, so a page that looks for a program there finds none.
    explicit FakeHost(std::filesystem::path programDirectory = "/nonexistent")
        : programDirectory_(std::move(programDirectory)) {}

    void PostRequest(MessageBlockPtr block) override { posted.push_back(std::move(block)); }
    // While a dialog is open the first text stays, matching a frame that has one progress dialog
    // at a time.
    void OpenProgress(const std::string& text) override {
        if (!progress)
            progress = text;
    }
    // Text reaches only an open dialog; with none open it is dropped.
    void SetProgressText(const std::string& text) override {
        if (progress)
            progress = text;
    }
    void CloseProgress() override { progress.reset(); }
    void ActivatePage(int page) override { activated.push_back(page); }
    void HandOverIpChange(const IpChangeTarget& target) override { handedOver = target; }
    std::size_t BatchWidth() const override { return batchWidth; }
    const std::filesystem::path& ProgramDirectory() const override { return programDirectory_; }
    QWidget& Frame() override { return frame; }

    std::vector<MessageBlockPtr> posted;
    std::optional<std::string> progress; // the open progress dialog's text
    std::vector<int> activated;
    std::optional<IpChangeTarget> handedOver;
    std::size_t batchWidth = 1;
    QWidget frame;

private:
    std::filesystem::path programDirectory_;
};

// The reply code is derived from the start code through code::ResultOf. A messageId of 0 stands
// for no failure message.
inline MessageBlockPtr Result(std::uint32_t start, bool ok, int messageId = 0) {
    auto block = MessageBlock::make(code::ResultOf(start));
    block->ok = ok;
    block->messageId = messageId;
    return block;
}

} // namespace skyvane::test
