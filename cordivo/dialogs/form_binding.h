#pragma once

// What the settings dialogs need to bind widgets to their form models: the
// text of an edit as the checks see it, limits that restrict typing only, and
// showing a failed check.

#include "cordivo/forms/form_checks.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kit {

// CP932 text of a widget's text; a character CP932 cannot hold marks it.
FormText FormTextOf(const QString& text);

// The edit takes no more typing once its text holds `bytes` CP932 bytes. A
// longer text put in by the program is shown whole; the dialog's check
// decides about it.
void LimitTyping(QLineEdit* edit, int bytes);
// The same for a multi-line edit, a line break counting as two bytes (as it
// is stored). Its text is put in with SetShownText.
void LimitTyping(QPlainTextEdit* edit, int bytes);
void SetShownText(QPlainTextEdit* edit, const QString& text);

// The control with template ID `id` ("id1060").
QWidget* ControlById(QWidget& dialog, int id);

// Shows the failure's message with the stop icon and puts the focus on its
// control.
void ShowFailure(QWidget& dialog, const FormFailure& failure);

} // namespace kit
