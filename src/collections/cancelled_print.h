// The printed list of cancelled documents: headed by the town hall, one row per document with the
// columns of the list, the total at the end, numbered pages. One painting for preview, printer and PDF.
#pragma once

#include "collections/cancellation.h"
#include "platform/ui/interaction.h"

class QPagedPaintDevice;

namespace lirma::collections {

// Paints every page on the device; false when it cannot be painted on.
bool PaintCancelledList(QPagedPaintDevice& device, const std::vector<CancelledDocument>& rows, const QString& unitName);
// The job the interaction service previews or prints.
ui::PrintJob CancelledListJob(std::vector<CancelledDocument> rows, QString unitName);

} // namespace lirma::collections
