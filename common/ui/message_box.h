#pragma once

// Message boxes of the kit: failures with the stop icon, successes with the
// information icon, questions with Yes/No. The caption is the application's
// name, as on the platform the kit was born on, unless a box names its own.
//
// The standard buttons read as a Japanese Windows user knows them ("はい(&Y)",
// "いいえ(&N)", "OK", "キャンセル") once Qt's Japanese texts are loaded
// (common/ui/japanese_qt_texts.h), whatever theme the desktop runs.
//
// Test seam: while a MessageScript is alive, no box is shown; each box is
// built as it would be shown, recorded with the texts of its buttons and
// answered from the script, so every path of a dialog runs without a person.

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QMessageBox;
class QWidget;

namespace kit::ui {

enum class MessageIcon { Stop, Warning, Question, Information };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    MessageIcon icon = MessageIcon::Stop;
    MessageButtons buttons = MessageButtons::Ok;
    QString caption; // empty: the application's name
};

// A box that has been asked for, with the texts of its buttons as shown.
struct ShownMessage : MessageRequest {
    QStringList buttonTexts;
};

// The box as the kit shows it, not yet shown (screenshots render it).
std::unique_ptr<QMessageBox> BuildMessageBox(QWidget* parent, const MessageRequest& request);

// Shows the box modal to `parent` and returns the button pressed; closing the
// box with its title-bar button answers Cancel or No.
MessageAnswer ShowMessage(QWidget* parent, const MessageRequest& request);

// Stop icon, OK button; `cp932Text` as the string tables hand it out.
void ShowStop(QWidget* parent, std::string_view cp932Text);
// Information icon, OK button.
void ShowInformation(QWidget* parent, std::string_view cp932Text);

class MessageScript {
public:
    MessageScript();
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    // Queues the answer to the next box; a box with no queued answer gets its
    // first button (OK or Yes).
    void Answer(MessageAnswer answer) { answers_.push_back(answer); }

    const std::vector<ShownMessage>& shown() const { return shown_; }
    // The texts shown so far, as CP932 (to compare with a string table).
    std::vector<std::string> Texts() const;
    void Clear() { shown_.clear(); }

    MessageAnswer Take(const MessageRequest& request, const QMessageBox& box);

private:
    MessageScript* previous_;
    std::deque<MessageAnswer> answers_;
    std::vector<ShownMessage> shown_;
};

} // namespace kit::ui
