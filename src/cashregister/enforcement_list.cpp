/*
 * Builds the enforcement situation workbook for one person type and an inclusive date range. A
 * work table is filled in one transaction from three tables: summons that are not cancelled,
 * notices and garnishments. It is then read back sorted by name and date, turned into typed
 * spreadsheet rows and written into the "SitExec" template under the unit and period headings.
 * Each source row becomes its own list row with only its own number and date pair set. The work
 * table is dropped when `work` leaves scope on return, after the workbook is written.
 */
#include "cashregister/enforcement_list.h"

#include "cashregister/list_workbook.h"
#include "documents/xls_rows.h"

namespace lirma::cashregister {

namespace {

// Gives the date as year-month-day with zero-padded month and day, the form bound for the DINDATA
// comparisons below.
std::string iso(const QDate& d) { return d.toString(Qt::ISODate).toStdString(); }

} // namespace

QString EnforcementPeriodText(const QDate& from, const QDate& to)
{
    // Day and month are always two digits and the year four, so the heading has a fixed width for
    // any period.
    return QStringLiteral("in perioada ") + from.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
           to.toString(QStringLiteral("dd.MM.yyyy"));
}

QString SituatiaExecutarilorSilite(storage::Database& db, const base::Folders& folders, const QString& unitName,
                                   const QDate& from, const QDate& to, const QString& personType)
{
    using storage::FieldDef;
    // Each source fills only its own pair: NRI/DATAI for notices, NRS/DATAS for summons, NRP/DATAP
    // for garnishments. A row therefore carries one document, and the other two pairs stay empty.
    ListWorkTable work(db, folders, QStringLiteral("SitExec"),
                       {FieldDef::Decimal("NRI", 10, 0), FieldDef::Decimal("NRS", 10, 0),
                        FieldDef::Decimal("NRP", 10, 0), FieldDef::Date("DATAI"), FieldDef::Date("DATAS"),
                        FieldDef::Date("DATAP"), FieldDef::Char("NUMEP", 40), FieldDef::Char("ROL", 9),
                        FieldDef::Char("OBS", 32)});
    const std::string t = work.name();
    // The same three values are bound to all three inserts, in the order of their placeholders:
    // type, first day, last day. The >= and <= make both days inclusive.
    const storage::Params params{personType.toStdString(), iso(from), iso(to)};
    {
        // The three inserts are committed together by commit(). If an exec throws, commit is never
        // reached.
        storage::Transaction tx(db);
        // A summons without a cancellation mark is not cancelled.
        db.exec("INSERT INTO " + t +
                    " (NRS, DATAS, OBS, NUMEP, ROL) SELECT S.NR, S.DINDATA, S.OBS, S.NUMEP, S.ROL "
                    "FROM Somatii S JOIN Gospodar G ON G.IDGOS = S.IDGOS WHERE G.TIP = ? AND S.DINDATA >= ? "
                    "AND S.DINDATA <= ? AND COALESCE(S.ANULAT, '') <> 'DA'",
                params);
        db.exec("INSERT INTO " + t +
                    " (NRI, DATAI, NUMEP, ROL) SELECT I.NR, I.DINDATA, I.NUMEP, I.ROL "
                    "FROM Instiintari I JOIN Gospodar G ON G.IDGOS = I.IDGOS WHERE G.TIP = ? AND I.DINDATA >= ? "
                    "AND I.DINDATA <= ?",
                params);
        // Garnishments take the name and role from the taxpayer row G rather than from the
        // document, unlike summons and notices.
        db.exec("INSERT INTO " + t +
                    " (NRP, DATAP, NUMEP, ROL) SELECT P.NRTITLU, P.DINDATA, G.NUMEP, G.ROL "
                    "FROM Popriri P JOIN Gospodar G ON G.IDGOS = P.IDGOS WHERE G.TIP = ? AND P.DINDATA >= ? "
                    "AND P.DINDATA <= ?",
                params);
        tx.commit();
    }
    // Within one name, rows sort by DATAP, then DATAS, then DATAI. Because each row sets only one
    // of these, where the kinds fall relative to each other depends on how the database orders
    // empty dates.
    const storage::ResultSet rows = db.query("SELECT NUMEP, ROL, NRI, DATAI, NRS, DATAS, NRP, DATAP, OBS FROM " + t +
                                             " ORDER BY NUMEP, DATAP, DATAS, DATAI");
    using Kind = documents::XlsRows::Kind;
    // Each result column is given the cell kind it is written as: text for name, role and remark,
    // number for the three document numbers, date for the three dates.
    const documents::XlsRows xls = documents::XlsRows::FromResult(rows, {{"NUMEP", Kind::Text},
                                                                         {"ROL", Kind::Text},
                                                                         {"OBS", Kind::Text},
                                                                         {"NRI", Kind::Number},
                                                                         {"NRS", Kind::Number},
                                                                         {"NRP", Kind::Number},
                                                                         {"DATAI", Kind::Date},
                                                                         {"DATAS", Kind::Date},
                                                                         {"DATAP", Kind::Date}});
    // The same name serves as the template resource and the work-file base. The lambda captures by
    // reference and runs inside FillListTemplate, so `xls`, `unitName` and the dates are still
    // alive when it writes.
    return FillListTemplate(folders, QStringLiteral("SitExec"), QStringLiteral("SitExec"),
                            [&](documents::TExportXLSModel& x) {
                                x.SetText(QStringLiteral("[UAT]"), QStringLiteral("U.A.T. ") + unitName);
                                x.SetText(QStringLiteral("#PERIOADA"), EnforcementPeriodText(from, to));
                                x.WriteRows(xls);
                            });
}

} // namespace lirma::cashregister
