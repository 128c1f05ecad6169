#pragma once

// The values of the handset's [Wireless], [Mail] and [Etc] sections: one CP932
// text per key, as the handset's data files hold them. The readers fill them,
// the settings dialogs edit them, the writers put them back; `version` is kept
// and written back unchanged.

#include <array>
#include <string>

namespace kit {

inline constexpr int kWirelessProfileCount = 20;
inline constexpr int kScanChannelCount = 14;

// One IPv4 address as the handset stores it: four keys of one decimal octet
// each; all four empty when the address is not set.
using AddressOctets = std::array<std::string, 4>;

struct WirelessProfileValues {
    std::string ssid;         // "wireless[n].ssid"
    std::string securityMode; // "wireless[n].security_mode"
    std::string passkey;      // "wireless[n].passkey"
    std::string dhcp;         // "wireless[n].dhcp"
    AddressOctets ipAddress;  // "wireless[n].IPAddress[0..3]"
    AddressOctets subnetMask;
    AddressOctets defaultGw;
    AddressOctets defaultGw2;
    AddressOctets primaryDns;
    AddressOctets secondaryDns;
    bool operator==(const WirelessProfileValues&) const = default;
};

struct WirelessValues {
    std::string version;
    std::array<WirelessProfileValues, kWirelessProfileCount> profiles; // wireless[0..19]
    std::string dataRate;                                              // "wireless.DatRate"
    std::array<std::string, kScanChannelCount> scanChannels; // "wireless.ScanChannel[0..13]"
    std::string wirelessPort;                                // "wireless.WirelessPort"
    bool operator==(const WirelessValues&) const = default;
};

struct MailValues {
    std::string version;
    std::string userName;          // "UserName"
    std::string mailAddr;          // "MailAddr"
    std::string reply;             // "Reply"
    std::string popServer;         // "POPServer"
    std::string smtpServer;        // "SMTPServer"
    std::string popBeforeSmtp;     // "POPbeforeSMTP"
    std::string popAccount;        // "POPAccount"
    std::string popPassword;       // "POPPassword"
    std::string popPort;           // "POPPort"
    std::string smtpPort;          // "SMTPPort"
    std::string storeCopy;         // "StoreCopy"
    std::string signatureIns;      // "SignatureIns"
    std::string signature;         // "Signature" (line breaks as backslash + n)
    std::string quote;             // "Quote"
    std::string checkInterval;     // "CheckInterval"
    std::string checkIntervalFlag; // "CheckInterval_fg"
    bool operator==(const MailValues&) const = default;
};

struct EtcValues {
    std::string version;
    std::string mannerRingVol;  // "MannerRingVol"
    std::string mannerMailVol;  // "MannerMailVol"
    std::string mannerVibrator; // "MannerVibrator"
    std::string mannerMode;     // "MannerMode"
    std::string lockNo;         // "LockNo"
    std::string lockMode;       // "LockMode"
    std::string ringSound;      // "RingSound"
    std::string mailSound;      // "MailSound"
    std::string ringSoundFile;  // "RingSoundFile"
    std::string mailSoundFile;  // "MailSoundFile"
    std::string ringVibrator;   // "RingVibrator"
    std::string mailVibrator;   // "MailVibrator"
    std::string powerSaveMode;  // "PowerSaveMode"
    std::string contrast;       // "Contrast"
    std::string quickMode;      // "QuickMode"
    std::string keyTouch;       // "KeyTouch"
    std::string ringVol;        // "RingVol"
    std::string recvVol;        // "RecvVol"
    std::string speakerVol;     // "SpeakerVol"
    std::string ten;            // "ten"
    bool operator==(const EtcValues&) const = default;
};

} // namespace kit
