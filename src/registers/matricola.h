// The matricola registers: what was assessed for the fiscal year, per taxpayer of a village and a
// range of role numbers. Land (areas and tax per use category), buildings (one line per building
// with its characteristics and tax), vehicles, the cumulated register (one line per taxpayer) and
// the fire-protection and guard fees ("PSI / Paza"). Each is computed in memory from the owners'
// rows and written into its workbook template.
#pragma once

#include "register/taxpayer_selection.h"

#include "documents/xls_rows.h"
#include "platform/base/decimal.h"
#include "platform/base/files.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace lirma::core {
class AdminValues;
class Session;
} // namespace lirma::core
namespace lirma::db {
class Settings;
}
namespace lirma::documents {
class TExportXLSModel;
}

namespace lirma::registers {

enum class MatricolaKind { Terenuri, Cladiri, Auto, Cumulat, Psi };

// The menu entry, the dialog's title and checkbox, the template, the title of the message of an
// empty choice ("" when an empty register is written instead) and the progress text.
struct MatricolaInfo {
    MatricolaKind kind;
    QString menuEntry;
    QString dialogTitle;
    QString checkbox;
    QString templateName;
    QString workName;
    QString emptyTitle;
    QString progress;
};
const MatricolaInfo& MatricolaInfoOf(MatricolaKind kind);

struct MatricolaChoice {
    reg::TaxpayerRange range;
    bool option = false; // "Inclusiv gospodariile fara patrimoniu" / "... fara datorii"
};

// A register ready for its template.
struct MatricolaTable {
    MatricolaKind kind = MatricolaKind::Terenuri;
    std::vector<std::pair<QString, QString>> markers; // whole-cell markers and their texts
    documents::XlsRows rows;                          // the "#DBF" rows (all but "Cladiri")
    std::vector<QStringList> buildings;               // "Cladiri": 18 cells per building
    int taxpayers = 0;                                // taxpayers chosen
};

// What the registers read besides the tables.
struct MatricolaContext {
    int fiscalYear = 0;
    QString locality; // the administrator's locality, for "#LOC" when every village is chosen
};

// Computes the register. The rows are sorted as the register lists them.
MatricolaTable BuildMatricola(storage::Database& db, const core::AdminValues& admin, const db::Settings& settings,
                              MatricolaKind kind, const MatricolaChoice& choice, const MatricolaContext& context,
                              const std::function<void()>& step = {});

// Writes the register into an open template.
void FillMatricola(documents::TExportXLSModel& model, const MatricolaTable& table);

// Whether an empty register is refused with "Nu exista nici un ROL in intervalul specificat!".
bool RefusedWhenEmpty(const MatricolaTable& table);
int RowCount(const MatricolaTable& table);

// The template filled and saved at `path` (the command line). False with `error` when it failed.
bool WriteMatricola(const base::Folders& folders, const MatricolaTable& table, const QString& path,
                    QString* error = nullptr);

// The register after its dialog, with progress and messages: saved as "Rap" + N and opened. The
// saved path; "" when nothing was written.
QString RunMatricola(core::Session& session, MatricolaKind kind, const MatricolaChoice& choice);

// The land tax of a category as the register shows it: Trunc(Σ area x rate + 0.5).
int64_t RegisterTax(const std::vector<std::pair<base::Decimal, base::Decimal>>& areasAndRates);

} // namespace lirma::registers
