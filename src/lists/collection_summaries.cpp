/*
 * Summarises the stored receipt lines of a period. PeriodLines keeps lines of type C or O, plus V
 * when transfers are enabled, that fall within the date range and, optionally, belong to one
 * cashier. Each report copies the scope it is given, changes the cashier and transfer settings as
 * it needs, and sums lines into a map whose key order fixes the row order. It then fills a
 * template through xlsOf, or writes a workbook cell by cell. CashierScope derives the cashier
 * limit from the user's rank, and IncasariRamasite reads every line itself and puts type N on a
 * second sheet.
 */
#include "lists/collection_summaries.h"

#include "cashregister/list_workbook.h"
#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/current_user.h"
#include "core/session.h"
#include "documents/workbook_output.h"
#include "platform/interaction/interaction.h"
#include "platform/workbook/xlsx_writer.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace lirma::lists {

namespace {

// Every type other than C, O and V, including N, is never counted.
bool counted(const QString& tip, bool transfers)
{
    return tip == QLatin1String("C") || tip == QLatin1String("O") || (transfers && tip == QLatin1String("V"));
}

// A line without a valid date is always out of the period. An invalid bound leaves that end open,
// and both bounds are inclusive.
bool inPeriod(const collections::StoredReceiptRow& r, const PeriodScope& s)
{
    return r.DATAI.isValid() && (!s.from.isValid() || r.DATAI >= s.from) && (!s.to.isValid() || r.DATAI <= s.to);
}

// With no cashier set, every line is in scope. Otherwise INCANUME must equal the cashier's name,
// ignoring case.
bool inScope(const collections::StoredReceiptRow& r, const PeriodScope& s)
{
    return !s.cashier || r.INCANUME.compare(*s.cashier, Qt::CaseInsensitive) == 0;
}

QString unitOf(core::Session& s) { return s.admin().text(QString::fromLatin1(core::admin_names::PrimariaLab)); }

// Unlike rowsOf, this version also handles Date columns. Text in dd.MM.yyyy becomes yyyy-MM-dd,
// and text that does not parse yields an invalid QDate, which becomes an empty string. kinds must
// cover every column of every row.
documents::XlsRows xlsOf(const ListOutput& out, const std::vector<documents::XlsRows::Kind>& kinds)
{
    documents::XlsRows rows(std::vector<QString>(out.header.begin(), out.header.end()), kinds);
    for (const QStringList& r : out.rows) {
        std::vector<storage::Value> values;
        for (int c = 0; c < r.size(); ++c) {
            switch (kinds[size_t(c)]) {
            case documents::XlsRows::Kind::Number:
                values.emplace_back(int64_t(r[c].toLongLong()));
                break;
            case documents::XlsRows::Kind::Date:
                values.emplace_back(QDate::fromString(r[c], QStringLiteral("dd.MM.yyyy"))
                                        .toString(QStringLiteral("yyyy-MM-dd"))
                                        .toStdString());
                break;
            default:
                values.emplace_back(r[c].toStdString());
            }
        }
        rows.addRow(std::move(values));
    }
    return rows;
}

} // namespace

// Cashiers and users of unknown rank are always limited to their own name, whatever operator was
// chosen. For other ranks, an empty choice, or one containing "indiferent" in any case, means no
// limit; any other choice is used trimmed.
std::optional<QString> CashierScope(const core::CurrentUserInfo& user, const QString& chosenOperator)
{
    if (user.rank == core::Rank::Cashier || user.rank == core::Rank::Unknown)
        return user.name;
    const QString chosen = chosenOperator.trimmed();
    if (chosen.isEmpty() || chosen.contains(QLatin1String("indiferent"), Qt::CaseInsensitive))
        return std::nullopt;
    return chosen;
}

std::vector<collections::StoredReceiptRow> PeriodLines(storage::Database& db, const PeriodScope& scope)
{
    std::vector<collections::StoredReceiptRow> out;
    // Each matching row is moved out of the freshly read vector instead of being copied.
    for (auto& r : collections::ReadAllReceiptLines(db))
        if (counted(r.TIP, scope.transfers) && inPeriod(r, scope) && inScope(r, scope))
            out.push_back(std::move(r));
    return out;
}

QString PeriodText(const PeriodScope& scope)
{
    return QStringLiteral("in perioada ") + DateText(scope.from) + QStringLiteral(" - ") + DateText(scope.to);
}

// Clears the cashier so that every cashier's lines count; transfers stay as the caller set them.
// Sums are kept per trimmed CODCLAS. CURENT includes deposits, MAJORC takes MAJOR, and MAJORR
// takes MAJOREST.
ListOutput ConturiTotaluri(core::Session& session, const PeriodScope& scopeIn)
{
    PeriodScope scope = scopeIn;
    scope.cashier.reset();
    ListProgress progress(QStringLiteral("Creez Centralizatorul..."), 2);
    struct Sum {
        int64_t curent = 0, bonif = 0, restant = 0, majorc = 0, majorr = 0, total = 0;
    };
    std::map<QString, Sum> sums;
    for (const auto& r : PeriodLines(session.database(), scope)) {
        Sum& s = sums[r.CODCLAS.trimmed()];
        s.curent += r.CURENT + r.DEPOZIT;
        s.bonif += r.REDUCERE;
        s.restant += r.RESTANTA;
        s.majorr += r.MAJOREST;
        s.majorc += r.MAJOR;
        s.total += r.TOTAL;
    }
    progress.step();
    ListOutput out;
    out.header = QStringList{QStringLiteral("CODCLAS"), QStringLiteral("CURENT"), QStringLiteral("BONIF"),
                             QStringLiteral("RESTANT"), QStringLiteral("MAJORC"), QStringLiteral("MAJORR"),
                             QStringLiteral("TOTAL")};
    for (const auto& [code, s] : sums)
        out.rows.push_back(QStringList{code, QString::number(s.curent), QString::number(s.bonif),
                                       QString::number(s.restant), QString::number(s.majorc),
                                       QString::number(s.majorr), QString::number(s.total)});
    using Kind = documents::XlsRows::Kind;
    const auto xls = xlsOf(out, {Kind::Text, Kind::Number, Kind::Number, Kind::Number, Kind::Number, Kind::Number,
                                 Kind::Number});
    const QString accountant = session.admin().text(QString::fromLatin1(core::admin_names::ContabilLab));
    const QString unit = unitOf(session);
    out.path = cashregister::FillListTemplate(session.folders(), QStringLiteral("ModConTot"), QStringLiteral("CenTot"),
                                              [&](documents::TExportXLSModel& x) {
                                                  x.SetText(QStringLiteral("#PRIMARIA"), unit);
                                                  x.SetText(QStringLiteral("#PERIOADA"),
                                                            QStringLiteral("perioada ") + DateText(scope.from) +
                                                                QStringLiteral(" - ") + DateText(scope.to));
                                                  x.SetText(QStringLiteral("#CONTABIL"), accountant);
                                                  x.WriteRows(xls);
                                              });
    return out;
}

// Clears the cashier and excludes transfers, then sums TOTAL per (group, code, TIPF, cashier
// name). The cashier name and TIPF are used exactly as stored, so names differing only in case
// give separate rows. The grand total fills the #TOTG placeholder.
ListOutput ConturiIncasatori(core::Session& session, const PeriodScope& scopeIn)
{
    PeriodScope scope = scopeIn;
    scope.cashier.reset();
    scope.transfers = false;
    ListProgress progress(QStringLiteral("Creez Centralizatorul..."), 2);
    // A line counts under its own account only: one without an account is listed under the empty one.
    std::map<std::tuple<QString, QString, QString, QString>, int64_t> sums;
    int64_t grand = 0;
    for (const auto& r : PeriodLines(session.database(), scope)) {
        sums[{r.GRUPA.trimmed(), r.CODCLAS.trimmed(), r.TIPF, r.INCANUME}] += r.TOTAL;
        grand += r.TOTAL;
    }
    progress.step();
    ListOutput out;
    out.header = QStringList{QStringLiteral("GRUPA"), QStringLiteral("CODCLAS"), QStringLiteral("TIPF"),
                             QStringLiteral("INCANUME"), QStringLiteral("TOTAL")};
    for (const auto& [k, total] : sums)
        out.rows.push_back(
            QStringList{std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k), QString::number(total)});
    using Kind = documents::XlsRows::Kind;
    const auto xls = xlsOf(out, {Kind::Text, Kind::Text, Kind::Text, Kind::Text, Kind::Number});
    const QString unit = unitOf(session);
    out.path = cashregister::FillListTemplate(session.folders(), QStringLiteral("CCI"), QStringLiteral("BC"),
                                              [&](documents::TExportXLSModel& x) {
                                                  x.SetText(QStringLiteral("#PRIMARIA"), unit);
                                                  x.SetText(QStringLiteral("#perioada"), DateText(scope.from) +
                                                                                             QStringLiteral(" - ") +
                                                                                             DateText(scope.to));
                                                  x.SetNumber(QStringLiteral("#TOTG"), grand);
                                                  x.WriteRows(xls);
                                              });
    return out;
}

// Keeps the caller's cashier limit but excludes transfers. Each receipt line is summed into its
// document, keyed by the trimmed upper-case series (or " - " when empty), the number, the date and
// the cashier.
ListOutput ChitanteIncasator(core::Session& session, const PeriodScope& scopeIn)
{
    PeriodScope scope = scopeIn;
    scope.transfers = false;
    ListProgress progress(QStringLiteral("Caut chitantele..."), 2);
    // One row per document: series, number, day and cashier; a cancelled one (total 0) is left out.
    std::map<std::tuple<QString, int64_t, QDate, QString>, int64_t> docs;
    for (const auto& r : PeriodLines(session.database(), scope)) {
        QString seria = r.SERIA.trimmed().toUpper();
        if (seria.isEmpty())
            seria = QStringLiteral(" - ");
        docs[{seria, r.NR, r.DATAI, r.INCANUME}] += r.TOTAL;
    }
    progress.step();
    ListOutput out;
    out.header = QStringList{QStringLiteral("Nr.Crt."), QStringLiteral("Seria"), QStringLiteral("Numar"),
                             QStringLiteral("Data"), QStringLiteral("Incasator"), QStringLiteral("Total")};
    int64_t grand = 0;
    for (const auto& [k, total] : docs) {
        // Documents whose lines sum to 0 are skipped. Nr.Crt. is taken from the row count, so the
        // numbering stays consecutive after a skip.
        if (total == 0)
            continue;
        out.rows.push_back(QStringList{QString::number(out.rows.size() + 1), std::get<0>(k),
                                       QString::number(std::get<1>(k)), DateText(std::get<2>(k)), std::get<3>(k),
                                       QString::number(total)});
        grand += total;
    }
    // If no free report name exists, the rows are returned without a path.
    const QString path = documents::NextReportPath(session.folders());
    if (path.isEmpty()) {
        ui::ShowMessage(QString::fromLatin1(documents::kListNotSavedTitle),
                        documents::NoFreeNameText(session.folders().program), ui::BtnOk, ui::KindEroare);
        return out;
    }
    workbook::XlsxWriter w(path);
    workbook::CellStyle plain;
    workbook::CellStyle bold = plain.withBold();
    workbook::CellStyle boxed = plain;
    boxed.borders = workbook::BorderAll;
    workbook::CellStyle head = boxed.withBold();
    head.align = workbook::CellStyle::Align::Center;
    w.setPaperA4();
    w.setColumnWidth(1, 8);
    w.setColumnWidth(2, 12);
    w.setColumnWidth(3, 10);
    w.setColumnWidth(4, 12);
    w.setColumnWidth(5, 24);
    w.setColumnWidth(6, 12);
    w.writeText(1, 1, QStringLiteral("PRIMARIA ") + unitOf(session), bold);
    // With no cashier limit, this line shows "Casier " followed by nothing.
    w.writeText(2, 1, QStringLiteral("Casier ") + scope.cashier.value_or(QString()), plain);
    w.writeText(3, 1, QStringLiteral("Perioada ") + DateText(scope.from) + QStringLiteral(" - ") + DateText(scope.to),
                plain);
    w.writeText(5, 2, QStringLiteral("LISTA CHITANTELOR ELIBERATE"), bold.withSize(12));
    // The header goes in row 7 and documents start at row 8. Each row's text is parsed back into
    // numbers, and its date with the same dd.MM.yyyy pattern xlsOf uses.
    for (int c = 0; c < out.header.size(); ++c)
        w.writeText(7, c + 1, out.header[c], head);
    int row = 8;
    for (const QStringList& r : out.rows) {
        w.writeInteger(row, 1, r[0].toLongLong(), boxed);
        w.writeText(row, 2, r[1], boxed);
        w.writeInteger(row, 3, r[2].toLongLong(), boxed);
        w.writeDate(row, 4, QDate::fromString(r[3], QStringLiteral("dd.MM.yyyy")), boxed);
        w.writeText(row, 5, r[4], boxed);
        w.writeInteger(row, 6, r[5].toLongLong(), boxed);
        ++row;
    }
    // The total sits one row below the last document, leaving an empty row between them.
    w.writeText(row + 1, 5, QStringLiteral("TOTAL"), bold);
    w.writeInteger(row + 1, 6, grand, bold);
    if (!w.close()) {
        ui::ShowMessage(QString::fromLatin1(documents::kListNotSavedTitle), documents::ListNotSavedText(path),
                        ui::BtnOk, ui::KindEroare);
        return out;
    }
    out.path = path;
    documents::OpenList(path);
    return out;
}

// Lists the arrears and their penalties paid over the period, per document, village, rol, group
// and TIPF. This report reads every receipt line directly, so neither the type filter nor the
// cashier limit applies; only the period does. The series is part of the key but not of the row,
// so two documents differing only in series give two rows that look the same.
ListOutput IncasariRamasite(core::Session& session, const PeriodScope& scopeIn)
{
    PeriodScope scope = scopeIn;
    scope.cashier.reset();
    ListProgress progress(QStringLiteral("Generez lista..."), 2);
    struct Key {
        QString tip, seria;
        int64_t nr;
        QDate datai;
        QString satul, rol, grupa, tipf;
        // Rows sort by group, TIPF, village and rol first, and by the document fields last.
        auto tie() const { return std::tie(grupa, tipf, satul, rol, tip, seria, nr, datai); }
        bool operator<(const Key& o) const { return tie() < o.tie(); }
    };
    std::map<Key, std::pair<int64_t, int64_t>> lines;
    for (const auto& r : collections::ReadAllReceiptLines(session.database())) {
        // A line is kept when either amount is above 0. Its other amount is summed even if
        // negative.
        if (!inPeriod(r, scope) || (r.RESTANTA <= 0 && r.MAJOREST <= 0))
            continue;
        auto& v = lines[{r.TIP, r.SERIA, r.NR, r.DATAI, r.SATUL, r.ROL, r.GRUPA.trimmed(), r.TIPF}];
        v.first += r.RESTANTA;
        v.second += r.MAJOREST;
    }
    progress.step();
    // Types other than N, O and V, including C, are labelled "Chitanta".
    auto docjus = [](const QString& tip) {
        if (tip == QLatin1String("N"))
            return QStringLiteral("Nota contab.");
        if (tip == QLatin1String("O"))
            return QStringLiteral("O.P.");
        if (tip == QLatin1String("V"))
            return QStringLiteral("Virament");
        return QStringLiteral("Chitanta");
    };
    ListOutput out;
    out.header = QStringList{QStringLiteral("DOCJUS"), QStringLiteral("NR"),    QStringLiteral("DATAI"),
                             QStringLiteral("SATUL"),  QStringLiteral("ROL"),   QStringLiteral("GRUPA"),
                             QStringLiteral("TIPF"),   QStringLiteral("RESTANTA"), QStringLiteral("MAJOREST")};
    ListTable notes;
    notes.header = out.header;
    for (const auto& [k, v] : lines) {
        QStringList row{docjus(k.tip), QString::number(k.nr), DateText(k.datai), k.satul, k.rol, k.grupa, k.tipf,
                        QString::number(v.first), QString::number(v.second)};
        (k.tip == QLatin1String("N") ? notes.rows : out.rows).push_back(row);
    }
    using Kind = documents::XlsRows::Kind;
    const std::vector<Kind> kinds = {Kind::Text, Kind::Number, Kind::Date, Kind::Text, Kind::Text,
                                     Kind::Text, Kind::Text,   Kind::Number, Kind::Number};
    // The notes are copied into a ListOutput because xlsOf takes one.
    ListOutput second;
    second.header = notes.header;
    second.rows = notes.rows;
    const auto xls1 = xlsOf(out, kinds);
    const auto xls2 = xlsOf(second, kinds);
    const QString unit = unitOf(session);
    const QString period = PeriodText(scope);
    out.path = cashregister::FillListTemplate(session.folders(), QStringLiteral("ChitRam"), QStringLiteral("IncRam"),
                                              [&](documents::TExportXLSModel& x) {
                                                  // Both sheets receive the same #UAT and #PERIOADA
                                                  // texts. Sheet 0 is selected again afterwards.
                                                  for (int sheet = 0; sheet < 2; ++sheet) {
                                                      x.SelectSheet(sheet);
                                                      x.SetText(QStringLiteral("#UAT"), unit);
                                                      x.SetText(QStringLiteral("#PERIOADA"), period);
                                                      x.WriteRows(sheet == 0 ? xls1 : xls2);
                                                  }
                                                  x.SelectSheet(0);
                                              });
    // The notes also travel with the output as an extra sheet, after their copy has been taken for
    // the workbook.
    out.otherSheets.push_back(std::move(notes));
    return out;
}

} // namespace lirma::lists
