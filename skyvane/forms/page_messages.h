#pragma once

// Numbers of the messages Skyvane's pages show themselves (the operations'
// messages are in skyvane/console/skyvane_strings.h).

namespace skyvane::msg {
inline constexpr int kSelectDevice = 108;             // no row selected
inline constexpr int kKeyInvalid = 114;               // the encryption key does not fit its type
inline constexpr int kCollectingConnections = 132;    // progress: connection diagram
inline constexpr int kSavingSettings = 134;           // progress: the options page's save batch
inline constexpr int kBrowserFailed = 140;            // the web page could not be opened
inline constexpr int kHandsetNotAllowed = 61221;      // IP change of a handset
inline constexpr int kCordivoFailed = 61222;          // Cordivo could not be started
inline constexpr int kDeviceNotAllowed = 61223;       // a selected device cannot take the setting
inline constexpr int kCordivoReportedFailure = 61226; // Cordivo ended with its failure code
inline constexpr int kCordivoCrashed = 61227;         // Cordivo ended without an exit code
inline constexpr int kFileElsewhere = 61228;         // a save file outside the program folder
// The automatic registration page.
inline constexpr int kAutoRegistering = 130;            // progress: automatic registration
inline constexpr int kNoTerminalSelected = 61216;       // ACL: no handset or station
inline constexpr int kSeveralTerminalsSelected = 61217; // ACL: more than one of them
inline constexpr int kNoAccessPointSelected = 61218;    // ACL: no AP2 row
inline constexpr int kUnsuitableCombination = 61219;    // ACL: an AP row among them
inline constexpr int kSeveralSelected = 61225;          // registration: more than one row
} // namespace skyvane::msg
