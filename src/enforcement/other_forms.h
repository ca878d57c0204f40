// The collections window's "Alte formulare": the payment notice form "Instiintare de plata" (a workbook,
// not registered), the inspection notice "Aviz de inspectie fiscala" and the payment commitment
// "Angajament de plata" (RTF documents).
#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

namespace lirma::core {
class Session;
}

namespace lirma::enforcement {

// The form for the taxpayer at `date` with `number` (the operator's "Instiintare de plata" becomes
// number + 1, the action is logged). The workbook's path; "" when nothing is owed or it could not be
// made (the user was told).
QString PaymentNoticeForm(core::Session& session, int64_t idgos, int64_t number, const QDate& date, bool show = false);

// "Aviz de inspectie fiscala": the path written, "" when none was.
QString InspectionNotice(core::Session& session, int64_t idgos, const QString& path = {}, bool open = false);

// "Angajament de plata" with `number` (only counted); "[TOTAL]" is what the collections window shows at
// the session's day.
QString PaymentCommitment(core::Session& session, int64_t idgos, int64_t number, const QString& path = {},
                          bool open = false);

} // namespace lirma::enforcement
