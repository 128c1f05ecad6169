#pragma once

// The dialogs the screenshot command renders. Each program adds a source file
// to the `kit-screenshots` target that registers its dialogs:
//
//   static const kit::screenshots::ScreenRegistration launcher{
//       "trelliq-launcher", [](const kit::screenshots::ScreenContext& context) {
//           return std::make_unique<...>(...);
//       }};

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit::screenshots {

struct ScreenContext {
    std::filesystem::path programDirectory; // an empty scratch program directory
};

struct Screen {
    std::string name; // the PNG file's name without ".png"
    std::function<std::unique_ptr<QWidget>(const ScreenContext&)> make;
};

std::vector<Screen>& Screens();

struct ScreenRegistration {
    ScreenRegistration(std::string name,
                       std::function<std::unique_ptr<QWidget>(const ScreenContext&)> make) {
        Screens().push_back({std::move(name), std::move(make)});
    }
};

} // namespace kit::screenshots
