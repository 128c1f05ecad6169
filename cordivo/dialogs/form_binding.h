#pragma once

// What the settings dialogs need to bind widgets to their form models beside
// the kit's shared pieces (ui::LimitTyping for line edits, ToCp932ForCheck
// for the texts the checks see): a typing limit for a multi-line edit, loaded
// values that go back byte for byte while untouched, the control of a
// template ID and showing a failed check.

#include "common/ui/control_id.h"
#include "cordivo/forms/form_checks.h"

#include <string>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kit {

// A multi-line edit takes no more typing once its text holds `bytes` CP932
// bytes, a line break counting as two (as it is stored). A longer text put in
// with ShowCp932 is shown whole; the dialog's check decides about it.
void LimitTyping(QPlainTextEdit* edit, int bytes);

// A value loaded from a data file, shown in an edit, and the edit's text
// for the checks. While the text is as it was shown, EnteredCp932 gives back
// the very bytes that were shown: a trip through QString would turn some
// characters into their other code (Ⅰ 0xFA4A comes back as 0x8754) and bytes
// that are no CP932 text into U+FFFD. A text the user changed is converted
// with ToCp932ForCheck.
void ShowCp932(QLineEdit* edit, const std::string& cp932);
void ShowCp932(QPlainTextEdit* edit, const std::string& cp932);
std::string EnteredCp932(const QLineEdit* edit);
std::string EnteredCp932(const QPlainTextEdit* edit);

// The control with template ID `id` (its ui::kControlIdProperty), or null.
QWidget* ControlById(QWidget& dialog, int id);

// Shows the failure's message with the stop icon and puts the focus on its
// control.
void ShowFailure(QWidget& dialog, const FormFailure& failure);

} // namespace kit
