#pragma once

// A template's widget or menu item keeps the product's control or command ID
// ("1060") in this dynamic property: its .ui file sets it on a widget, the
// code that builds a menu on an item.

namespace kit::ui {

inline constexpr char kControlIdProperty[] = "controlId";

} // namespace kit::ui
