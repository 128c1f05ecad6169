/*
 * Sends a dialog to the newest live ModalScript's handler, or else to exec(). Scripts nest as a
 * stack, so they must end in reverse order of creation.
 */
#include "common/ui/modal.h"

namespace kit::ui {
namespace {

ModalScript* activeScript = nullptr;

} // namespace

int RunModal(QDialog& dialog) {
    if (activeScript != nullptr) {
        return activeScript->Run(dialog);
    }
    return dialog.exec();
}

ModalScript::ModalScript(Handler handler) : previous_(activeScript), handler_(std::move(handler)) {
    activeScript = this;
}

ModalScript::~ModalScript() {
    activeScript = previous_;
}

} // namespace kit::ui
