#pragma once

// ProgressDialog (template 131): the modeless box shown while an operation
// runs. Its bar cycles every 200 ms to show activity; "キャンセル" asks the
// worker to cancel and shows "処理を中断しています" until the page closes the
// box on the result. Keys other than the space bar do nothing, so neither
// Enter nor Escape nor Alt+F4 closes it; only its owner does.

#include "common/ui/kit_dialog.h"

#include <QBasicTimer>
#include <functional>
#include <memory>

namespace Ui {
class ProgressDialog;
}

namespace skyvane {

class ProgressDialog : public kit::ui::KitDialog {
    Q_OBJECT

public:
    static constexpr int kTickMs = 200;

    ProgressDialog(const QString& text, std::function<void()> cancel, QWidget* parent = nullptr);
    ~ProgressDialog() override;

    void SetText(const QString& text);
    QString Text() const;
    // Closes the box (the owner's close; the user cannot close it).
    void Finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Cancel();

    std::unique_ptr<Ui::ProgressDialog> ui_;
    std::function<void()> cancel_;
    QBasicTimer timer_;
    int counter_ = 0;
    bool finishing_ = false;
};

} // namespace skyvane
