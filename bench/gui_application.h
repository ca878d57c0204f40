// Benchmarks that paint (report pages, windows) need a QApplication on Qt's offscreen platform;
// it is made once, on first use, so the storage-only benchmarks start without one.
#pragma once

#include <QApplication>

namespace lirma::bench {

inline void EnsureGuiApplication()
{
    if (QApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lirma-bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace lirma::bench
