// The printed list of cancelled documents: a banded report headed by the town hall, one row per
// document with the columns of the list, the total at the end, numbered pages.
#pragma once

#include "collections/cancellation.h"
#include "platform/report/report.h"
#include "platform/interaction/interaction.h"

namespace lirma::collections {

report::Report CancelledListReport(const std::vector<CancelledDocument>& rows, const QString& unitName);
// The job the interaction service previews or prints.
ui::PrintJob CancelledListJob(const std::vector<CancelledDocument>& rows, const QString& unitName);

} // namespace lirma::collections
