#pragma once

// CWepView (template 103), the encryption-type page "暗号タイプ設定": gives
// the selected access points and stations one encryption type and key in a
// batch, stations first (every station ends before the first access point
// starts, however many devices run at once). The radios and the type
// drop-down follow the kinds of the searched devices; the key edit takes only
// the type's characters; the key can be made up at random, copied and pasted
// (the menu items of menu 130, which the frame shows with this page).

#include "skyvane/forms/batch_queue.h"
#include "skyvane/forms/encryption_form.h"
#include "skyvane/pages/device_list_page.h"

#include <QList>
#include <memory>

class QAction;

namespace Ui {
class WepView;
}

namespace skyvane {

class KeyValidator;

class CWepView : public DeviceListPage {
    Q_OBJECT

public:
    explicit CWepView(PageHost& host, QWidget* parent = nullptr);
    ~CWepView() override;

    // "暗号ｷｰをｺﾋﾟｰ(&C)" (32771) and "暗号ｷｰを貼り付け(&P)" (32772).
    QList<QAction*> KeyEditActions() const;

protected:
    void OnResult(const MessageBlock& result) override;

private:
    const EncryptionType& SelectedType() const;
    Band CheckedBand() const;
    void ApplyOffer(const TypeOffer& offer);
    void ShowTypes(const std::vector<EncryptionChoice>& entries, EncryptionChoice selected);
    void ApplyType();
    void GenerateKey();
    void CopyKey();
    void PasteKey();
    void StartBatch();

    std::unique_ptr<Ui::WepView> ui_;
    KeyValidator* keyValidator_;
    QAction* copyKey_;
    QAction* pasteKey_;
    BandMode bandMode_ = BandMode::Both;
    BatchQueue batch_{EncryptionFailureStops};
};

} // namespace skyvane
