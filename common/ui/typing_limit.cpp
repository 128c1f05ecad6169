#include "common/ui/typing_limit.h"

#include "common/qt/qt_text.h"

#include <QLineEdit>
#include <QValidator>

namespace kit::ui {
namespace {

int ByteCount(const QString& text) {
    return static_cast<int>(ToCp932(text).size());
}

class TypingLimitValidator : public QValidator {
public:
    TypingLimitValidator(QLineEdit& edit, int maxBytes)
        : QValidator(&edit), edit_(edit), maxBytes_(maxBytes), shownBytes_(ByteCount(edit.text())) {
        connect(&edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { shownBytes_ = ByteCount(text); });
    }

    State validate(QString& input, int& /*position*/) const override {
        // setText() clears the edit's modified flag before it validates, so a
        // text the program puts in is never refused (nor cut).
        if (!edit_.isModified()) {
            return Acceptable;
        }
        const int bytes = ByteCount(input);
        return bytes <= maxBytes_ || bytes <= shownBytes_ ? Acceptable : Invalid;
    }

private:
    const QLineEdit& edit_;
    int maxBytes_;
    int shownBytes_; // the text before the edit being validated
};

} // namespace

void LimitTyping(QLineEdit& edit, int maxBytes) {
    edit.setValidator(new TypingLimitValidator(edit, maxBytes));
}

} // namespace kit::ui
