#pragma once

// What the settings dialogs need to bind widgets to their form models beside
// the kit's shared pieces (ui::LimitTyping for line edits, ToCp932ForCheck
// for the texts the checks see): a typing limit for a multi-line edit, the
// control of a template ID and showing a failed check.

#include "cordivo/forms/form_checks.h"

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace kit {

// A multi-line edit takes no more typing once its text holds `bytes` CP932
// bytes, a line break counting as two (as it is stored). A longer text put in
// with SetShownText is shown whole; the dialog's check decides about it.
void LimitTyping(QPlainTextEdit* edit, int bytes);
void SetShownText(QPlainTextEdit* edit, const QString& text);

// The control with template ID `id` ("id1060").
QWidget* ControlById(QWidget& dialog, int id);

// Shows the failure's message with the stop icon and puts the focus on its
// control.
void ShowFailure(QWidget& dialog, const FormFailure& failure);

} // namespace kit
