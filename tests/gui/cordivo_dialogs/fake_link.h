#pragma once

// A Cordivo run whose link thread is a list of posted requests: a test looks
// at what a dialog asked for, puts the files the handset would have sent in
// place and delivers the result through the real result router.

#include "cordivo/dialogs/cordivo_run.h"
#include "cordivo/dialogs/form_binding.h"
#include "tests/support/temp_dir.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

namespace kit::test {

class FakeLink {
public:
    // The kit in the folder `utf8ProgramFolder` (see kProgramFolderNames; empty: a plain
    // temporary folder).
    explicit FakeLink(std::string identifier = "0123456789AB",
                      std::string_view utf8ProgramFolder = "")
        : dir(utf8ProgramFolder) {
        session.programDirectory = dir.path();
        session.handsetIdentifier = identifier;
        session.folders =
            BuildWorkFolders(session.programDirectory, identifier).value_or(WorkFolders{});
        run.session = &session;
        run.router = &router;
        run.post = [this](const LinkRequest& request) { posted.push_back(request); };
    }

    // What the link does on a receive of kind 5: the handset's melodies are
    // appended to the transfer list and land in MelodyFolder.
    void FetchMelodies(const std::vector<std::pair<std::string, std::string>>& melodies) {
        TransferList& list = session.transfers;
        list.melodyCount = melodies.size();
        for (std::size_t i = 0; i < melodies.size(); ++i) {
            const auto& [name, body] = melodies[i];
            dir.Write("MELODY/" + name, body);
            list.names[list.count] = name;
            list.paths[list.count] = session.folders.melodyFolder / name;
            list.melodyNames[i] = name;
            list.melodyPaths[i] = session.folders.melodyFolder / name;
            ++list.count;
        }
    }

    // The run of Cordivo started with `utf8Arguments`.
    CordivoRun StartedWith(const std::vector<std::string>& utf8Arguments) const {
        std::vector<std::u16string> arguments;
        for (const std::string& argument : utf8Arguments) {
            arguments.push_back(QString::fromStdString(argument).toStdU16String());
        }
        CordivoRun started = run;
        started.commandLine = ParseCordivoCommandLine(arguments);
        return started;
    }

    void Deliver(std::uint32_t code, std::uint32_t ok, std::uint32_t error = 0) {
        router.PostResult({code, ok, error});
        QApplication::processEvents();
    }

    // The entries of the transfer list as "name <- path".
    std::vector<std::string> Transfers() const {
        std::vector<std::string> entries;
        for (std::size_t i = 0; i < session.transfers.count; ++i) {
            entries.push_back(session.transfers.names[i] + " <- " +
                              PathToUtf8(session.transfers.paths[i]));
        }
        return entries;
    }

    TempDir dir;
    LinkSession session;
    LinkResultRouter router;
    CordivoRun run;
    std::vector<LinkRequest> posted;
};

// A control of a dialog by its template ID.
template <typename Widget> Widget* Control(QWidget& dialog, int id) {
    return qobject_cast<Widget*>(ControlById(dialog, id));
}

inline QPushButton* Button(QWidget& dialog, const char* id) {
    return dialog.findChild<QPushButton*>(QString::fromUtf8(id));
}

// The controls of a dialog (widgets with a template ID) that an assistive
// technology would find without a name.
inline std::vector<std::string> ControlsWithoutName(QWidget& dialog) {
    std::vector<std::string> unnamed;
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        if (!control->property(ui::kControlIdProperty).isValid()) {
            continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        if (accessible == nullptr || accessible->text(QAccessible::Name).trimmed().isEmpty()) {
            unnamed.push_back(control->objectName().toStdString());
        }
    }
    return unnamed;
}

} // namespace kit::test
