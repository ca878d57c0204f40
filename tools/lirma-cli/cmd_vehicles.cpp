// vehicles: the vehicle records of one taxpayer, as the list window shows them.
#include "commands.h"

#include "core/session.h"
#include "db/settings.h"
#include "register/vehicle_texts.h"
#include "register/vehicles.h"

#include <QString>
#include <QStringList>

#include <iostream>
#include <optional>
#include <stdexcept>

namespace {

using namespace lirma;

// Accepts only --idgos N, which is required and parsed as a whole number. It prints a header and
// then one tab-separated row per vehicle, in the order List returns them. Bad arguments throw;
// once they parse, it returns 0.
int runVehicles(cli::Context& ctx, const std::vector<std::string>& args)
{
    std::optional<int64_t> idgos;
    for (size_t i = 0; i < args.size(); ++i) {
        // This check comes before the name test, so an unknown argument in the last position is
        // reported as needing a value.
        if (i + 1 >= args.size())
            throw std::runtime_error("vehicles: " + args[i] + " needs a value");
        if (args[i] == "--idgos") {
            idgos = db::parseWhole(QString::fromStdString(args[++i]));
            if (!idgos)
                throw std::runtime_error("vehicles: --idgos must be a whole number");
        } else {
            throw std::runtime_error("vehicles: unknown argument " + args[i]);
        }
    }
    if (!idgos)
        throw std::runtime_error("vehicles: --idgos N is required");

    reg::Vehicles vehicles(ctx.session());
    // The header must stay in step with the cells built below: IDDETA first, then the grid titles,
    // then the entry and exit P.V. numbers.
    QStringList head = {QStringLiteral("IDDETA")};
    head += reg::text::VehicleGridTitles();
    head << QStringLiteral("P.V. intrare") << QStringLiteral("P.V. iesire");
    std::cout << head.join(QLatin1Char('\t')).toStdString() << "\n";
    for (const reg::Vehicle& v : vehicles.List(*idgos)) {
        // A vehicle that is not removed shows "-" in the exit P.V. column instead of its number,
        // so the column count stays the same for every row.
        const QStringList cells = {QString::number(v.iddeta), v.nrDos,
                                   reg::DayText(v.dataIn),    reg::DayText(v.dataOut),
                                   v.tipAuto,                 QString::number(v.anulF),
                                   v.marca,                   v.combus,
                                   QString::number(v.capacit), QString::number(v.tonaj),
                                   v.serie,                   v.serieM,
                                   v.obs,                     QString::number(v.pvInNr),
                                   v.removed() ? QString::number(v.pvOutNr) : QStringLiteral("-")};
        std::cout << cells.join(QLatin1Char('\t')).toStdString() << "\n";
    }
    return 0;
}

cli::Registrar vehiclesCommand({"vehicles", true, runVehicles, "--idgos N",
                                "the vehicle records of a taxpayer, current ones first"});

} // namespace
