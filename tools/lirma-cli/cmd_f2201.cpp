// f2201: the F.2201 XML of the summons of a period.
#include "commands.h"

#include "core/session.h"
#include "enforcement/f2201.h"
#include "platform/base/dates.h"

#include <QFileInfo>
#include <QString>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

// --from, --to and --out are all required, and each takes a value. Repeating an option keeps its
// last value. If WriteF2201 refuses, its reason goes to standard error with exit 2. Otherwise the
// path it returned is printed and 0 is returned.
int runF2201(cli::Context& ctx, const std::vector<std::string>& args)
{
    QDate from, to;
    QString out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size())
            throw std::runtime_error("f2201: " + a + " needs a value");
        const QString value = QString::fromStdString(args[++i]);
        // Both date options share one parse. The ternary then picks which of the two variables
        // receives the date.
        if (a == "--from" || a == "--to") {
            const QDate d = base::ParseDate(value);
            if (!d.isValid())
                throw std::runtime_error("f2201: " + a + " must be a date dd.MM.yyyy");
            (a == "--from" ? from : to) = d;
        } else if (a == "--out") {
            out = value;
        } else {
            throw std::runtime_error("f2201: unknown argument " + a);
        }
    }
    if (!from.isValid() || !to.isValid() || out.isEmpty())
        throw std::runtime_error("f2201: --from, --to and --out are required");
    // The administration's fiscal code goes into the file.
    ctx.session().loadAdministratorValues(QString::fromStdString(ctx.user).trimmed().toUpper());
    // Filled by WriteF2201 with its reason when it writes nothing.
    QString refusal;
    const QString written =
        enforcement::WriteF2201(ctx.session(), from, to, QFileInfo(out).absolutePath(), &refusal, out);
    if (written.isEmpty()) {
        std::cerr << "f2201: " << refusal.toStdString() << "\n";
        return 2;
    }
    std::cout << written.toStdString() << "\n";
    return 0;
}

cli::Registrar f2201Command({"f2201", true, runF2201, "--from dd.MM.yyyy --to dd.MM.yyyy --out FILE",
                             "the F.2201 XML of the summons issued in the period"});

} // namespace
