#pragma once

// Bringing a saved set-up onto the connected handset: the saved handset's
// network-wide settings are taken, while the connected handset keeps what is
// its own - its wireless profiles and its mail account.

#include "cordivo/data/section_values.h"

namespace kit {

// The saved version, POP and SMTP servers, POP-before-SMTP, both ports, the
// server copy and the check interval with its flag; the handset's own user
// name, mail and reply addresses, account, password, signature and quoting.
MailValues MergeSavedMail(const MailValues& saved, const MailValues& own);

// The saved version, data rate, 14 scan channels and wireless port; the
// handset's own 20 profiles.
WirelessValues MergeSavedWireless(const WirelessValues& saved, const WirelessValues& own);

} // namespace kit
