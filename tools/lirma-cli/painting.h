// Painting (reports, PDF) needs fonts, which need a GUI application; no display is used.
#pragma once

#include <QGuiApplication>

#include <memory>

namespace cli {

inline std::unique_ptr<QGuiApplication> GuiForPainting()
{
    if (QGuiApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lirma-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace cli
