// Pools of Romanian names, villages, streets and firms the demo commune draws from.
#pragma once

#include <QStringList>

namespace lirma::demo {

const QStringList& MaleFirstNames();
const QStringList& FemaleFirstNames();
const QStringList& Surnames();
const QStringList& VillageNames();
const QStringList& StreetNames();
// Firm names without their legal form ("AGROFLOR", "CONSTRUCT MUNTEANU" ...).
const QStringList& FirmNames();
const QStringList& FirmForms(); // "SRL", "SA", "SNC", "PFA", "II"

} // namespace lirma::demo
