#pragma once

// An edit's length limit that restricts typing only. QLineEdit::setMaxLength
// also cuts every text the program puts in, so a value loaded from a file or a
// device would be shortened on its way back. With LimitTyping a loaded value
// is shown whole and the dialog's own check decides about it; the user may
// shorten it, but no typing, pasting or dropping makes a text longer than the
// limit (or longer than it already is).

class QLineEdit;

namespace kit::ui {

// Limits what the user can put into `edit` to `maxBytes` bytes of CP932 text.
// Replaces any validator the edit has.
void LimitTyping(QLineEdit& edit, int maxBytes);

} // namespace kit::ui
