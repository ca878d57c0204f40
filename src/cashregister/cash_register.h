// The cash register without a window: the money that came in and went out on one day, from the
// stored receipts (one summary line per day and cashier) and from the cash operations typed by hand
// (RegCasa.dbf), with the balance carried from earlier days; the hand-typed operations themselves;
// and the three workbooks made from it (the register page, the payments list, the service note).
//
// The register lines live in a work table of the temporary folder, made when the register is opened
// and dropped when it is closed, so the summaries always reflect the receipts as they are now.
#pragma once

#include "core/users_file.h"
#include "platform/base/edition.h"
#include "platform/base/files.h"
#include "platform/storage/storage.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lirma::db {
class Counters;
}

namespace lirma::cashregister {

// Largest amount RegCasa.dbf holds (8 digits).
inline constexpr int64_t kMaxAmount = 99999999;

// An operation the register does not store; what() is the text for the clerk.
class OperationRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A period of days, both ends included.
struct Period {
    QDate from;
    QDate to;
};

// One line of the register.
struct RegisterLine {
    int64_t IDRC = 0; // -1 for a daily summary, otherwise the hand-typed operation's id
    QDate DATAI;
    int64_t NR = 0;
    QString DOCJUS;
    int64_t PLATIT = 0;
    int64_t INCASAT = 0;
    QString INCANUME;

    bool isSummary() const { return IDRC < 0; }
};

// The register of one day (and one cashier, or all).
struct DayView {
    QDate day;
    QString operatorName; // "" for every cashier
    int64_t previousBalance = 0;
    std::vector<RegisterLine> lines; // ordered by DATAI, INCANUME, PLATIT
    int64_t totalReceived = 0;
    int64_t totalPaid = 0;

    int64_t carryForward() const { return previousBalance + totalReceived - totalPaid; }
};

enum class OperationType { Incasare, Plata };

// What the operation dialog holds.
struct OperationInput {
    int64_t NR = 0;
    QDate DATAI;
    QString DOCJUS;
    OperationType type = OperationType::Incasare;
    int64_t amount = 0;
};

// A refused input: the text of the balloon and the field it stands beside.
struct OperationProblem {
    enum class Field { Explanation, Amount, Date };
    Field field;
    QString message;
};

// The checks of "&Memoreaza": the explanation is cleaned in place; then it must not be empty, the
// amount must be above 0 and fit the table, and the date must lie in the fiscal year.
std::optional<OperationProblem> CheckOperation(OperationInput& input, int fiscalYear = base::edition::FiscalYear);

// Whether the user may modify (delete) the selected line of the day; the refusal text otherwise.
// `selected` is null when the day shows no line.
std::optional<QString> ModifyRefusal(core::Rank rank, const RegisterLine* selected);
std::optional<QString> DeleteRefusal(core::Rank rank, const RegisterLine* selected);

// The operator a cashier works as: himself, whatever is chosen; others work as chosen.
QString EffectiveOperator(core::Rank rank, const QString& user, const QString& chosen);

// The totals of the service note of one cashier over a period (receipts only).
struct ServiceNoteTotals {
    int64_t current = 0;   // DEPOZIT + CURENT - REDUCERE
    int64_t arrears = 0;   // RESTANTA
    int64_t penalties = 0; // MAJOREST + MAJOR
    int64_t receipts = 0;  // distinct IDCHIT
};

class CashRegister {
public:
    CashRegister(storage::Database& db, db::Counters& counters, base::Folders folders,
                 int fiscalYear = base::edition::FiscalYear);
    ~CashRegister();
    CashRegister(const CashRegister&) = delete;
    CashRegister& operator=(const CashRegister&) = delete;

    // Makes the work table afresh: one summary per day and cashier of the receipts and payment
    // orders (a negative day becomes a payment), then every hand-typed operation. False when no work
    // file can be made (the user is told, title "Registru de Casa"). Storage errors are thrown.
    bool Open();
    // Drops the work table; nothing happens when it is not open.
    void Close();
    bool isOpen() const { return !work_.empty(); }
    // SQL name of the work table ("" when closed) and its file.
    const std::string& workTable() const { return work_; }
    QString workFile() const { return workFile_; }

    // " * indiferent *" and the distinct non-empty cashiers of Chitante.dbf, sorted.
    QStringList Operators();
    // The distinct explanations already used in RegCasa.dbf, sorted.
    QStringList Explanations();

    // The lines of a day, for one cashier or (operatorName "") all, with the balance of the days
    // before (0 when there is none) and the totals.
    DayView Day(const QDate& day, const QString& operatorName);

    // A hand-typed operation, stored in RegCasa.dbf and in the work table at once. The input must have
    // passed CheckOperation; an operation dated outside the fiscal year is refused with
    // OperationRefused and nothing is stored. Add returns the new IDRC (drawn from the counter inside
    // the transaction).
    int64_t Add(const OperationInput& input, const QString& user);
    void Modify(int64_t idrc, const OperationInput& input);
    void Remove(int64_t idrc);

    // The payments typed by hand in a period, for one cashier or all: DATAI, DOCJUS, PLATIT by date.
    storage::ResultSet Payments(const Period& period, const QString& operatorName);
    // The service note's totals of one cashier's receipts in a period.
    ServiceNoteTotals ServiceNote(const Period& period, const QString& operatorName);

    storage::Database& database() { return db_; }
    int fiscalYear() const { return fiscalYear_; }
    const base::Folders& folders() const { return folders_; }

private:
    void insertWork(int64_t idrc, const OperationInput& input, const QString& user);
    void refuseOutsideYear(const QDate& day) const;

    storage::Database& db_;
    db::Counters& counters_;
    base::Folders folders_;
    int fiscalYear_;
    std::string work_;
    QString workFile_;
};

// The workbooks. Each is saved and opened; the saved path, or "" when nothing was made (the user was
// told why: a missing template by name, a file that cannot be saved).

// "Listeaza Registru de casa": the RegCasa template of the data folder.
struct RegisterHeader {
    QString unit;       // administrator's "U.A.T."
    QString accountant; // administrator's "Contabil"
};
QString ListRegister(const base::Folders& folders, const RegisterHeader& header, const DayView& view);

// "Lista plati": the ListPlat template of the data folder.
QString ListPayments(const base::Folders& folders, const Period& period, const storage::ResultSet& payments);

// "Nota de serviciu": the embedded NotaServ template through a work copy.
QString ListServiceNote(const base::Folders& folders, const QString& unit, const QString& operatorName,
                        const Period& period, const ServiceNoteTotals& totals);

// from + " - " + to, as dd.MM.yyyy.
QString PeriodText(const Period& period);

} // namespace lirma::cashregister
