// "Registrul de ROL": the ROL page of every chosen taxpayer, sent to the printer (one taxpayer per
// page) or written one page under another into a single workbook.
#pragma once

#include "register/taxpayer_selection.h"

#include "platform/report/report.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace lirma::core {
class Session;
}

namespace lirma::registers {

// ShowRolPage: one taxpayer's page (heading with `rol` and `village`) in the report preview, or
// straight to the printer. False when the taxpayer is gone or nothing was printed.
bool ShowRolPage(storage::Database& db, int64_t idgos, const QString& rol, const QString& village, int fiscalYear,
                 const QDate& today, bool preview);

// The pages of the register as one print job; each taxpayer's page starts on a new sheet. The
// pages are read while the job is painted. `afterEach` as in report::Sequence.
report::Sequence RolRegisterJob(storage::Database& db, std::vector<reg::Taxpayer> taxpayers, int fiscalYear,
                                const QDate& today, std::function<bool(int done)> afterEach = {});

// The register as a workbook at `path`: every page from the counter row on, two empty rows between
// consecutive pages, the first page on row 1. `afterEach(done)` follows the pages. False (and
// `error`) when the file could not be written.
bool WriteRolRegisterWorkbook(storage::Database& db, const std::vector<reg::Taxpayer>& taxpayers, int fiscalYear,
                              const QDate& today, const QString& path, const std::function<void(int done)>& afterEach,
                              QString* error = nullptr);

enum class RolRegisterOutput { DirectPrint, Workbook };

struct RolRegisterResult {
    int count = 0;     // taxpayers chosen
    bool done = false; // printed, or the workbook written and opened
    QString workbook;  // the workbook written ("" when none)
};

// The register after the dialog, with its messages and progress through the interaction service:
// an empty choice is told and stops; direct printing asks first, then prints; the workbook goes to
// the temporary folder ("ROL" + N) and is opened.
RolRegisterResult RunRolRegister(core::Session& session, const reg::TaxpayerRange& range, RolRegisterOutput output);

} // namespace lirma::registers
