// Payment notices ("Note de plata"): which taxpayers a run selects, the lines of one notice from
// the balance of collections, and the run that registers each notice in Instiintari.dbf and fills
// one page of the NotaPlata workbook per notice. The window, the bulk menu and lirma-cli all call
// RunNotices.
#pragma once

#include "collections/balance.h"
#include "enforcement/enforcement_rows.h"
#include "register/taxpayer_row.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lirma::core {
class Session;
}
namespace lirma::storage {
class Database;
}

namespace lirma::enforcement {

// The budget accounts of CODCL.dbf, read once for a run.
class BudgetAccounts {
public:
    static BudgetAccounts Read(storage::Database& db);
    void add(const QString& grupa, const QString& codclf, const QString& codclj);
    // By the upper-cased name (notices, summons titles): "-" when the group has no row.
    QString byName(const QString& grupa, bool naturalPerson) const;
    // By the exact name (garnishments): the largest account among the rows of that name, "" when none.
    QString exact(const QString& grupa, bool naturalPerson) const;

private:
    struct Row {
        QString grupa, f, j;
    };
    std::vector<Row> rows_;
};

// One line of a notice.
struct NoticeLine {
    QString DENUM;
    QString CONT;
    int64_t REST = 0;
    int64_t CURENT = 0;
    int64_t PENAL = 0;

    int64_t total() const { return REST + CURENT + PENAL; }
    bool operator==(const NoticeLine&) const = default;
};

// The lines of a notice from a balance computed with discounts off: every yearly group, the levies
// and the debits with something in them. A credit is a negative current amount, never arrears, so
// that the lines add up to the balance's total.
std::vector<NoticeLine> NoticeLines(const collections::Balance& balance, bool naturalPerson,
                                    const BudgetAccounts& accounts, int fiscalYear);

// The balance a notice shows: that of the collections window at `date`, without early-payment
// discounts on the yearly groups.
collections::Balance NoticeBalance(core::Session& session, const reg::Taxpayer& taxpayer, const QDate& date);

// The role range of the selection dialog, as typed. Both bounds whole numbers; when their sum is
// not above 1 the whole village is selected. Numeric roles are compared as numbers; a role that
// is not a number is selected when, as text, it is at or after the lower bound.
bool RoleSelected(const QString& rol, const QString& from, const QString& to);
bool IsNumericRole(const QString& rol);

struct NoticeSelection {
    std::optional<int64_t> idgos; // one taxpayer: the others are ignored
    QString village;
    QString roleFrom = QStringLiteral("0"), roleTo = QStringLiteral("0");
    QString indop; // "" for any operator indicative
    bool band = false;
    int64_t bandFrom = 0, bandTo = 0;
};

// The taxpayers of the selection in the order of the run: numeric roles by value, then the others.
std::vector<reg::Taxpayer> SelectNoticeTaxpayers(storage::Database& db, const NoticeSelection& selection);

// The checks of the number dialog: "" when the number and date are acceptable.
QString NumberDialogProblem(int64_t number, const QDate& date, const QDate& today);

struct NoticeRun {
    NoticeSelection selection;
    QDate balanceDate;
    QDate date;              // registration date
    int64_t startNumber = 0; // 0: the operator's NRINS
    bool show = false;       // open the workbook when done
};

struct IssuedNotice {
    InstiintariRow row;
    std::vector<NoticeLine> lines;
};

struct NoticeRunResult {
    int selected = 0;
    std::vector<IssuedNotice> issued;
    QString workbook;  // the filled workbook, "" when none was written
    bool stopped = false;
    QString refusal;   // why nothing was issued (the user was told)
    QString error;     // a failure that stopped the run after `issued` were registered
};

// Runs the notices of a selection: the template is checked before anything is registered; each
// notice is registered (IDINS drawn in its transaction) and the operator's NRINS stored right
// after it; the progress window's stop button ends the run between taxpayers.
NoticeRunResult RunNotices(core::Session& session, const NoticeRun& run);

// "Adauga Nota de plata" of the taxpayer's window: one notice for the taxpayer (by IDGOS), logged
// when one was issued.
NoticeRunResult AddOneNotice(core::Session& session, int64_t idgos, int64_t number, const QDate& date);

// "Sterge Nota de plata": the row, and the log entry.
bool RemoveNotice(core::Session& session, const InstiintariRow& row);

// The name line of a document: NUMEP, " - C.N.P." or " - C.F.", CNP.
QString NameLine(const QString& numep, const QString& cnp, bool naturalPerson);

} // namespace lirma::enforcement
