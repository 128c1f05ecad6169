/*
 * Combines a saved handset's settings with the connected handset's own: mail starts from the
 * handset's values and takes the saved server fields, while wireless starts from the saved values
 * and keeps the handset's profiles.
 */
#include "cordivo/data/saved_setup_merge.h"

namespace kit {

MailValues MergeSavedMail(const MailValues& saved, const MailValues& own) {
    // Starting from `own` means any MailValues field not copied below stays the handset's own.
    MailValues merged = own;
    merged.version = saved.version;
    merged.popServer = saved.popServer;
    merged.smtpServer = saved.smtpServer;
    merged.popBeforeSmtp = saved.popBeforeSmtp;
    merged.popPort = saved.popPort;
    merged.smtpPort = saved.smtpPort;
    merged.storeCopy = saved.storeCopy;
    merged.checkInterval = saved.checkInterval;
    merged.checkIntervalFlag = saved.checkIntervalFlag;
    return merged;
}

WirelessValues MergeSavedWireless(const WirelessValues& saved, const WirelessValues& own) {
    // Starting from `saved` means any WirelessValues field other than profiles follows the saved
    // set-up.
    WirelessValues merged = saved;
    merged.profiles = own.profiles;
    return merged;
}

} // namespace kit
