// What the arrears and collection lists share: the taxpayers a selection dialog picked, every
// taxpayer's balance rows read once for the whole commune, the balance as the payment notices compute
// it, and what a list hands back (the saved workbook and the rows it wrote).
#pragma once

#include "collections/balance.h"
#include "register/taxpayer_row.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace lirma::core {
class Session;
}
namespace lirma::storage {
class Database;
}

namespace lirma::lists {

// The role number read as a number: its leading digits after spaces; none when it has no digit.
std::optional<int64_t> RoleNumber(const QString& rol);

// The taxpayers of a list.
struct TaxpayerFilter {
    QString village;      // "" or a text holding "INDIFERENT" (any case): every village
    int64_t roleFrom = 0; // the role range applies when roleFrom + roleTo > 0; a role without digits
    int64_t roleTo = 0;   //   is always in it
    QString personType;   // "FIZICA", "JURIDICA" or "" for both
    std::optional<QString> indop; // the operator: nullopt any, "" only taxpayers without one
};

// Whether the village text picks every village.
bool AnyVillage(const QString& village);

// The taxpayers of the filter, whole rows, by village (when `byVillage`) then role number (a role
// without digits first), then IDGOS.
std::vector<reg::Taxpayer> SelectTaxpayers(storage::Database& db, const TaxpayerFilter& filter, bool byVillage);

// The SoldCalc, Datorii and Debit rows of every taxpayer, read in three statements.
class CommuneRows {
public:
    explicit CommuneRows(storage::Database& db);
    // The taxpayer's rows (empty when he has none), in the order they were added.
    const collections::BalanceInput& of(int64_t idgos) const;

private:
    std::unordered_map<int64_t, collections::BalanceInput> rows_;
    collections::BalanceInput none_;
};

// The options of the payment notices: the taxpayer's person type, no early-payment discount,
// penalties off when NOTAX is "DA".
collections::BalanceOptions NoticeOptions(const reg::Taxpayer& taxpayer, int fiscalYear);
// The balance the lists read: ComputeBalance with the notices' options at `date`.
collections::Balance ListBalance(const collections::BalanceInput& input, const reg::Taxpayer& taxpayer,
                                 const QDate& date, int fiscalYear);

// The texts the lists put in their headings, taken from the session.
struct ListHeading {
    QString unit;     // administrator's "U.A.T."
    QString locality; // administrator's "Localitatea"
    QString mayor;    // administrator's "Primar"
    QString user;     // the user logged in
    QDate today;
    int fiscalYear = 0;
};
ListHeading HeadingOf(core::Session& session);

// A list produced: the saved workbook ("" when nothing was saved: the user was told why) and the
// data rows it wrote, under their column headers.
struct ListTable {
    QStringList header;
    std::vector<QStringList> rows;
};
struct ListOutput {
    QString path;
    QStringList header;
    std::vector<QStringList> rows;
    std::vector<ListTable> otherSheets; // the rows of the sheets after the first, in order
};

// The progress window over a list's loop: shown with `text` and `maximum` steps, hidden when this goes.
class ListProgress {
public:
    ListProgress(const QString& text, int maximum);
    ~ListProgress();
    ListProgress(const ListProgress&) = delete;
    ListProgress& operator=(const ListProgress&) = delete;
    void step();
    void setText(const QString& text);
};

// "dd.MM.yyyy".
QString DateText(const QDate& d);
// An amount as a cell text: "" for 0.
QString AmountText(int64_t v);

} // namespace lirma::lists
