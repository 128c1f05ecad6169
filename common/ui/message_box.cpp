/*
 * Builds Windows-style message boxes and either shows them or lets a MessageScript answer them.
 * ShowStop and ShowInformation pass an OK-only request to ShowMessage. ShowMessage builds the box
 * with BuildMessageBox and runs it modally unless a script is active. Scripts share the
 * activeScript pointer: each MessageScript installs itself while it lives and puts back the one
 * before it, so scripts nest last in, first out.
 */
#include "common/ui/message_box.h"

#include "common/qt/qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace kit::ui {
namespace {

// The most recently created live MessageScript, or nullptr when boxes are shown for real.
MessageScript* activeScript = nullptr;

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

MessageAnswer FirstButton(MessageButtons buttons) {
    // A script gives this answer when no answers are queued. It matches the button BuildMessageBox
    // makes the default.
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

// Qt's generic labels, which are those of Windows. A desktop theme may bring
// its own ("&OK" and "キャンセル(&C)" under GNOME), which is not what a Japanese
// Windows user knows.
struct StandardLabel {
    QMessageBox::StandardButton button;
    const char* source;
};
constexpr StandardLabel kStandardLabels[] = {
    {QMessageBox::Ok, "OK"},
    {QMessageBox::Cancel, "Cancel"},
    {QMessageBox::Yes, "&Yes"},
    {QMessageBox::No, "&No"},
};

void LabelStandardButtons(QMessageBox& box) {
    for (const auto& label : kStandardLabels) {
        if (QAbstractButton* button = box.button(label.button)) {
            // Translating under the QPlatformTheme context uses Qt's own translated label, so the
            // loaded Qt translation decides the text rather than the desktop theme.
            button->setText(QCoreApplication::translate("QPlatformTheme", label.source));
        }
    }
}

MessageAnswer AnswerOf(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    // Any other result, Cancel included, is reported as Cancel.
    default:
        return MessageAnswer::Cancel;
    }
}

} // namespace

std::unique_ptr<QMessageBox> BuildMessageBox(QWidget* parent, const MessageRequest& request) {
    const QString caption =
        request.caption.isEmpty() ? QApplication::applicationDisplayName() : request.caption;
    auto box = std::make_unique<QMessageBox>(BoxIcon(request.icon), caption, request.text,
                                             QMessageBox::NoButton, parent);
    switch (request.buttons) {
    case MessageButtons::Ok:
        box->setStandardButtons(QMessageBox::Ok);
        box->setDefaultButton(QMessageBox::Ok);
        // With OK alone, Escape also answers OK. Yes/No maps Escape to No, and OK/Cancel sets no
        // escape button here.
        box->setEscapeButton(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::Yes);
        box->setEscapeButton(QMessageBox::No);
        break;
    }
    LabelStandardButtons(*box);
    return box;
}

MessageAnswer ShowMessage(QWidget* parent, const MessageRequest& request) {
    const auto box = BuildMessageBox(parent, request);
    if (activeScript != nullptr) {
        // The box is built but never executed, so a script sees the same buttons and labels a user
        // would.
        return activeScript->Take(request, *box);
    }
    return AnswerOf(box->exec());
}

void ShowStop(QWidget* parent, std::string_view cp932Text) {
    ShowMessage(parent, {ToQString(cp932Text), MessageIcon::Stop, MessageButtons::Ok, {}});
}

void ShowInformation(QWidget* parent, std::string_view cp932Text) {
    ShowMessage(parent, {ToQString(cp932Text), MessageIcon::Information, MessageButtons::Ok, {}});
}

// The saved previous script lets the destructor put it back, so scripts must be destroyed in the
// reverse order of their creation.
MessageScript::MessageScript() : previous_(activeScript) {
    activeScript = this;
}

MessageScript::~MessageScript() {
    activeScript = previous_;
}

MessageAnswer MessageScript::Take(const MessageRequest& request, const QMessageBox& box) {
    ShownMessage shown{request, {}};
    for (const QAbstractButton* button : box.buttons()) {
        shown.buttonTexts.push_back(button->text());
    }
    shown_.push_back(std::move(shown));
    // Every box is recorded before it is answered, so Texts lists it even after the answer queue
    // has run out.
    if (answers_.empty()) {
        return FirstButton(request.buttons);
    }
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::vector<std::string> MessageScript::Texts() const {
    std::vector<std::string> texts;
    for (const auto& request : shown_) {
        // Each text is converted back to CP932 bytes, the form the kit stores text in.
        texts.push_back(ToCp932(request.text));
    }
    return texts;
}

} // namespace kit::ui
