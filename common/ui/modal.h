#pragma once

// Runs a dialog modally. Every modal dialog of the kit (other than message
// boxes) is run through RunModal, so a test can take the dialog instead:
// while a ModalScript is alive, RunModal hands the dialog to the script's
// handler (which may read it, fill it and press its buttons) and returns the
// handler's result without entering a modal loop.

#include <QDialog>
#include <functional>

namespace kit::ui {

int RunModal(QDialog& dialog);

class ModalScript {
public:
    using Handler = std::function<int(QDialog&)>;

    explicit ModalScript(Handler handler);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    int Run(QDialog& dialog) { return handler_(dialog); }

private:
    ModalScript* previous_;
    Handler handler_;
};

} // namespace kit::ui
