/*
 * Builds the fines and fees list for one fee group. Debts with a value are copied into a work
 * table together with their value, their balance and an empty 48-hour mark, and the mark is then
 * set in SQL. The rows are read back, sorted in C++ by village and numeric role, and written into
 * the "Amenzi1" template. FinesListTitle supplies the list heading; PaidWithin48Hours repeats the
 * 48-hour test in Qt with the same two patterns the SQL uses.
 */
#include "cashregister/fines_list.h"

#include "cashregister/list_workbook.h"
#include "documents/xls_rows.h"

#include <algorithm>
#include <optional>

namespace lirma::cashregister {

namespace {

// The role number read as a number: its leading digits; a role without them sorts first.
std::optional<long long> roleNumber(const std::string& rol)
{
    // Leading spaces are skipped because ROL is fixed-width text and may be padded. For example, "
    // 12" reads as 12.
    size_t i = 0;
    while (i < rol.size() && rol[i] == ' ')
        ++i;
    long long n = 0;
    size_t digits = 0;
    // Reading stops at the first non-digit or after 18 digits, so `n` stays below 10^18 and cannot
    // overflow a long long. For example, "012A" gives 12, and "A12" has no leading digits and
    // gives none.
    for (; i < rol.size() && rol[i] >= '0' && rol[i] <= '9' && digits < 18; ++i, ++digits)
        n = n * 10 + (rol[i] - '0');
    if (digits == 0)
        return std::nullopt;
    return n;
}

} // namespace

QString FinesListTitle(const QString& group, const QString& personType)
{
    // For example, group "G1" with type "FIZICA" gives "Lista G1, persoana fizica". With an empty
    // type it gives just "Lista G1".
    QString title = QStringLiteral("Lista ") + group;
    if (!personType.isEmpty())
        title += QStringLiteral(", persoana ") + personType.toLower();
    return title;
}

bool PaidWithin48Hours(const QString& docjus)
{
    // Upper-casing lets "48h" match too. "48 H" covers the form with a space, while "48-H" does
    // not match.
    const QString upper = docjus.toUpper();
    return upper.contains(QStringLiteral("48H")) || upper.contains(QStringLiteral("48 H"));
}

QString ListaAmenziTaxe(storage::Database& db, const base::Folders& folders, const QString& group, bool onlyWithBalance,
                        const QString& personType, const QDate& today)
{
    using storage::FieldDef;
    // Values and balances are 10 digits wide: a debt with arrears can pass the 6 digits of one column.
    ListWorkTable work(db, folders, QStringLiteral("AmTmp"),
                       {FieldDef::Char("SATUL", 32), FieldDef::Char("CNP", 13), FieldDef::Char("NUMEP", 40),
                        FieldDef::Char("STRADA", 40), FieldDef::Char("ADRESA", 160), FieldDef::Char("ROL", 9),
                        FieldDef::Date("DINDATA"), FieldDef::Char("DOCJUS", 50), FieldDef::Decimal("NR", 10, 0),
                        FieldDef::Decimal("VAL1", 10, 0), FieldDef::Decimal("SOLD1", 10, 0), FieldDef::Char("A48", 1)});
    const std::string t = work.name();
    // VAL1 is SUMA2 + RESTINI and SOLD1 is SUMA + REST, each null counted as 0. A row with both
    // SUMA2 and RESTINI null fails the WHERE, since null > 0 is not true. For example, SUMA2 100
    // and RESTINI null give VAL1 100.
    std::string sql =
        "INSERT INTO " + t +
        " (SATUL, CNP, NUMEP, STRADA, ADRESA, ROL, DINDATA, DOCJUS, NR, VAL1, SOLD1, A48) "
        "SELECT G.SATUL, G.CNP, G.NUMEP, G.STRADA, G.ADRESA, D.ROL, D.DINDATA, D.DOCJUS, D.NR, "
        "COALESCE(D.SUMA2, 0) + COALESCE(D.RESTINI, 0), COALESCE(D.SUMA, 0) + COALESCE(D.REST, 0), '' "
        "FROM Datorii D JOIN Gospodar G ON G.IDGOS = D.IDGOS WHERE D.GRUPA = ? AND (D.SUMA2 > 0 OR D.RESTINI > 0)";
    // The group binds the first placeholder. The balance clause adds no placeholder, so the person
    // type, when given, is appended as the second.
    storage::Params params{group.toStdString()};
    if (onlyWithBalance)
        sql += " AND (D.SUMA > 0 OR D.REST > 0)";
    if (!personType.isEmpty()) {
        sql += " AND G.TIP = ?";
        params.emplace_back(personType.toStdString());
    }
    {
        storage::Transaction tx(db);
        db.exec(sql, params);
        // These are the same two patterns as PaidWithin48Hours, applied to the work table. Rows
        // that do not match keep the '' written by the insert.
        db.exec("UPDATE " + t + " SET A48 = 'X' WHERE UPPER(DOCJUS) LIKE ? OR UPPER(DOCJUS) LIKE ?",
                {"%48H%", "%48 H%"});
        tx.commit();
    }
    // The address is "str." + street + " " + address, trimmed at both ends. A street "X" with no
    // address gives "str.X", and both empty give "str.".
    storage::ResultSet rows = db.query(
        "SELECT SATUL, CNP, NUMEP, TRIM('str.' || COALESCE(STRADA, '') || ' ' || COALESCE(ADRESA, '')) AS ADRESA, "
        "ROL, DINDATA, DOCJUS, NR, VAL1, SOLD1, A48 FROM " +
        t);
    // By village, then by the role number read as a number (kept here, where any role text is safe).
    std::stable_sort(rows.rows.begin(), rows.rows.end(), [](const auto& a, const auto& b) {
        // Columns 0 and 4 are SATUL and ROL in the select above. Villages compare as raw byte
        // strings.
        const std::string va = a[0].toText(), vb = b[0].toText();
        if (va != vb)
            return va < vb;
        // A role with no leading digits becomes -1, so it sorts before role 0. stable_sort keeps
        // the query's order among rows with equal village and number.
        return roleNumber(a[4].toText()).value_or(-1) < roleNumber(b[4].toText()).value_or(-1);
    });
    using Kind = documents::XlsRows::Kind;
    const documents::XlsRows xls = documents::XlsRows::FromResult(rows, {{"SATUL", Kind::Text},
                                                                         {"CNP", Kind::Text},
                                                                         {"NUMEP", Kind::Text},
                                                                         {"ADRESA", Kind::Text},
                                                                         {"ROL", Kind::Text},
                                                                         {"DINDATA", Kind::Date},
                                                                         {"DOCJUS", Kind::Text},
                                                                         {"NR", Kind::Number},
                                                                         {"VAL1", Kind::Number},
                                                                         {"SOLD1", Kind::Number},
                                                                         {"A48", Kind::Text}});
    // "Amenzi1" is the embedded template and "AmenziLis" the base name of its work copy.
    return FillListTemplate(folders, QStringLiteral("Amenzi1"), QStringLiteral("AmenziLis"),
                            [&](documents::TExportXLSModel& x) {
                                x.SetText(QStringLiteral("#LISTA"), FinesListTitle(group, personType));
                                x.SetText(QStringLiteral("#DATA"),
                                          QStringLiteral("la data de ") + today.toString(QStringLiteral("dd.MM.yyyy")));
                                x.WriteRows(xls);
                            });
}

} // namespace lirma::cashregister
