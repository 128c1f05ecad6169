#pragma once

// The site report an installer leaves the customer: when it was made, the
// PC's interfaces the search went out of, the device list as the main page
// shows it, the connection diagram's picture, and for each device the save
// file of it in the program folder (its name, date and the settings a restore
// reads from it), or a note that there is none. As one self-contained HTML
// file (the picture inline) or a PDF with a heading and page number on each
// page. It never holds a console user name or password, nor a key, passphrase
// or other secret a save file holds: those settings are named, their values
// withheld.

#include "skyvane/forms/diagram_picture.h"
#include "skyvane/protocol/device_record.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace skyvane {

// A device's save file as the report shows it. Texts are UTF-8.
struct SavedSettings {
    std::string fileName;
    QDateTime modified;
    std::vector<std::string> settings; // the restore's commands, secrets withheld
};

struct SiteReport {
    QDateTime made;
    std::vector<std::string> interfaces; // UTF-8, as the search's log names them
    std::vector<DeviceRecord> devices;   // in the device list's order
    DiagramPicture picture;
    std::vector<std::optional<SavedSettings>> saved; // one per device
};

// The save file the options page writes for `device` ("AP20", "AP" or "ST" +
// MAC + ".txt") in `programFolder`, read; std::nullopt when there is none (a
// handset has none: its settings are Cordivo's).
std::optional<SavedSettings> ReadSavedSettings(const DeviceRecord& device,
                                               const std::filesystem::path& programFolder);

// Every device of the bands' searches once (the first record of a MAC), in
// the device list's order.
std::vector<DeviceRecord> DevicesOfBands(const std::vector<DiagramBand>& bands);

QString ReportHtml(const SiteReport& report);
QByteArray ReportPdf(const SiteReport& report);

// Writes the report as HTML (.html, .htm) or PDF (.pdf) by the file's
// extension; the error text for the user when it cannot.
std::optional<QString> SaveReport(const SiteReport& report, const std::filesystem::path& file);

} // namespace skyvane
