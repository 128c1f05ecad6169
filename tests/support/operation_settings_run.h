#pragma once

// The operation settings dialog over a real link thread (serial or LAN), as a
// user runs it: it opens and fetches the operation data file with the
// handset's melodies, the first melody becomes the ring melody, and "更新"
// sends the data file, the melodies and the end marker back.

#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "cordivo/dialogs/operation_settings_dialog.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "tests/support/link_run.h"
#include "tests/support/wait_until.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kit::test {

struct OperationUpdate {
    std::vector<std::string> fetchedEntries; // the ring melody list after the fetch (CP932)
    std::vector<std::string> messages;       // the boxes shown, in order (CP932)
};

// Runs the dialog on the connected `link`, each transfer given `timeoutMs`;
// afterwards the link's results go to its collector again.
inline OperationUpdate UpdateOperationSettings(LinkRun& link, int timeoutMs) {
    OperationUpdate update;
    CordivoRun run = link.DialogRun();
    ui::MessageScript messages;
    OperationSettingsDialog dialog(run);
    dialog.show();
    auto* ringMelody = dialog.findChild<QComboBox*>(QStringLiteral("ringMelodyCombo"));
    const auto transferDone = [&] {
        return (dialog.isEnabled() && ProcessingDialog::Current() == nullptr) ||
               !messages.shown().empty() || !dialog.isVisible();
    };
    QCoreApplication::processEvents(); // the fetch starts
    EXPECT_TRUE(WaitUntil(transferDone, timeoutMs)) << "the fetch";
    for (int i = 0; i < ringMelody->count(); ++i) {
        update.fetchedEntries.push_back(ToCp932(ringMelody->itemText(i)));
    }
    if (messages.shown().empty() && ringMelody->count() > 3) {
        dialog.findChild<QComboBox*>(QStringLiteral("ringSoundCombo"))
            ->setCurrentIndex(1); // ユーザ設定
        ringMelody->setCurrentIndex(1);
        dialog.findChild<QPushButton*>(QStringLiteral("updateButton"))->click();
        EXPECT_TRUE(WaitUntil([&] { return !messages.shown().empty(); }, timeoutMs)) << "the send";
    }
    update.messages = messages.Texts();
    dialog.reject();
    link.router.SetCurrentResultWindow(&link.collector); // the dialog is done
    return update;
}

} // namespace kit::test
