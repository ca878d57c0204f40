// receipt: the printed receipt form of one stored document into a PDF file, painted as for the printer.
#include "commands.h"

#include "collections/receipt_print.h"
#include "core/session.h"
#include "db/settings.h"

#include <QGuiApplication>
#include <QString>

#include <iostream>
#include <memory>
#include <stdexcept>

namespace {

using namespace lirma;

// Needs both `--idchit` and `--pdf`. It makes sure a GUI application exists, loads the
// administrator values for the user, and paints the stored document into the PDF. A failure prints
// the error on stderr and exits with 2.
int runReceipt(cli::Context& ctx, const std::vector<std::string>& args)
{
    std::optional<int64_t> idchit;
    QString pdf;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size())
            throw std::runtime_error("receipt: " + a + " needs a value");
        const QString value = QString::fromStdString(args[++i]);
        if (a == "--idchit") {
            idchit = db::parseWhole(value);
            if (!idchit)
                throw std::runtime_error("receipt: --idchit must be a whole number");
        } else if (a == "--pdf") {
            pdf = value;
        } else {
            throw std::runtime_error("receipt: unknown argument " + a);
        }
    }
    if (!idchit || pdf.isEmpty())
        throw std::runtime_error("receipt: --idchit N and --pdf FILE are required");

    // Painting needs fonts, which need a GUI application; no display is used.
    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance()) {
        // The offscreen platform is set only when QT_QPA_PLATFORM is empty or unset, so a platform
        // chosen by the user is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // argc and argv are static because QGuiApplication keeps references to them, and they must
        // stay valid as long as the application exists.
        static int argc = 1;
        static char name[] = "lirma-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }

    core::Session& session = ctx.session();
    // The administrator values are loaded for the trimmed, upper-cased user name, the same way
    // `matricola` loads them. WriteReceiptPdf receives `session.admin()`.
    session.loadAdministratorValues(QString::fromStdString(ctx.user).trimmed().toUpper());
    QString error;
    if (!collections::WriteReceiptPdf(session.database(), session.admin(), *idchit, pdf, &error)) {
        std::cerr << "receipt: " << error.toStdString() << "\n";
        return 2;
    }
    return 0;
}

cli::Registrar receiptCommand({"receipt", true, runReceipt, "--idchit N --pdf FILE",
                               "the printed receipt form of a stored document as a PDF"});

} // namespace
