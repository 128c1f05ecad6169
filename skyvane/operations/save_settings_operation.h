#pragma once

// SaveSettingsOperation (04): logs in on a device's console, sends the
// display commands of its family's section of Skyvane.dlf and writes every
// answer into the save file in the program folder. The file is the transcript
// a restore reads back. The transcript is written to "<save file>.partial"
// and renamed over the save file only when the listing is complete, so a
// failed or cancelled save never destroys the device's previous good save.

#include "skyvane/operations/settings_operation.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace skyvane {

class SaveSettingsOperation : public SettingsOperation {
public:
    enum State : int { kSending = 4, kCancelling = 5, kClosing = 6 };

    SaveSettingsOperation(OperationPort& port, std::filesystem::path programDirectory);
    ~SaveSettingsOperation() override;

protected:
    std::optional<int> checkRequest() override;
    Step onLoggedIn(std::string_view text) override;
    Step onSessionText(std::string_view text) override;
    Step onSessionTimer() override;
    Step onSessionCancel() override;
    Step onSessionClosed(int code) override;

private:
    Step sendNext();
    bool append(std::string_view text);
    Step finishSave();

    std::filesystem::path partialFile_; // set once it has been created
    std::vector<std::string> commands_;
    std::size_t next_ = 0;
    std::ofstream file_;
};

} // namespace skyvane
