/*
 * Keeps the taxpayer register in memory and edits the Gospodar table. Reload reads the list
 * columns of every row into all_. applyOrder sorts all_ by the chosen column or by the default
 * order, then applyFilter rebuilds visible_, the indexes of the rows that pass the village, role
 * and name filter; SetFilter and SortBy rerun only the steps after them. Check normalizes a
 * dialog's inputs in place and returns a refusal or the questions to ask. Add, Modify and Delete
 * then write inside one transaction each, with rowParams giving the column values, and typed text
 * goes through StoredForm before it is compared with stored text.
 */
#include "register/taxpayer_register.h"

#include "db/data_folder.h"
#include "db/setting_keys.h"
#include "platform/base/text.h"
#include "platform/codepage/cp1250.h"
#include "register/asset_pages.h"
#include "register/personal_code.h"
#include "register/register_texts.h"
#include "platform/storage/qt_values.h"

#include <algorithm>
#include <set>

namespace lirma::reg {

using storage::TextOf;
using storage::TextValue;

using storage::Params;
using storage::Transaction;
using storage::Value;

namespace {

// True only for a non-empty text made entirely of the ASCII digits 0 to 9; a sign, a space or any
// other digit form makes it false.
bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Roles made of digits compare as numbers and come first; the rest compare as text.
int compareRoles(const QString& a, const QString& b)
{
    // At most 18 digits always fit a qlonglong, so toLongLong cannot overflow, and a longer digit
    // string is compared as text. With both numeric, "9" comes before "10", which a plain text
    // compare would reverse.
    const bool na = allDigits(a) && a.size() <= 18, nb = allDigits(b) && b.size() <= 18;
    if (na && nb) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        if (x != y)
            return x < y ? -1 : 1;
        // Equal numbers written differently, as "007" and "7", still get a fixed order from their
        // text.
        return a.compare(b);
    }
    // A numeric role sorts before any other, so "12" comes before "A3".
    if (na != nb)
        return na ? -1 : 1;
    return a.compare(b);
}

// Three-way compare built from operator< alone, giving -1, 0 or 1 in the sign convention of
// QString::compare.
template <class T> int cmp(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

int compareColumn(const Taxpayer& a, const Taxpayer& b, GridColumn c)
{
    // Text columns use QString::compare, numeric ones cmp and the role compareRoles; Count is no
    // column and compares equal, which leaves the order to the tie-break in applyOrder.
    switch (c) {
    case GridColumn::Satul:
        return a.satul.compare(b.satul);
    case GridColumn::Rol:
        return compareRoles(a.rol, b.rol);
    case GridColumn::Numep:
        return a.numep.compare(b.numep);
    case GridColumn::Tip:
        return a.tip.compare(b.tip);
    case GridColumn::NrPers:
        return cmp(a.nrpers, b.nrpers);
    case GridColumn::Cnp:
        return a.cnp.compare(b.cnp);
    case GridColumn::Strada:
        return a.strada.compare(b.strada);
    case GridColumn::Adresa:
        return a.adresa.compare(b.adresa);
    case GridColumn::ScClad:
        return cmp(a.scclad, b.scclad);
    case GridColumn::ScCC:
        return cmp(a.sccc, b.sccc);
    case GridColumn::ScTE:
        return cmp(a.scte, b.scte);
    case GridColumn::ScTI:
        return cmp(a.scti, b.scti);
    case GridColumn::ScAuto:
        return cmp(a.scauto, b.scauto);
    case GridColumn::Count:
        break;
    }
    return 0;
}

// The list's own order: village, name, role; IDGOS keeps equal rows in a fixed order.
int compareDefault(const Taxpayer& a, const Taxpayer& b)
{
    if (int c = a.satul.compare(b.satul))
        return c;
    if (int c = a.numep.compare(b.numep))
        return c;
    if (int c = compareRoles(a.rol, b.rol))
        return c;
    // IDGOS is the last key, so two rows compare equal only when they share an IDGOS; this gives
    // std::sort the same result on every reload.
    return cmp(a.idgos, b.idgos);
}

// Whole number of a typed text with the spaces around it ignored; anything toLongLong rejects,
// such as "", "1.5" or "12a", gives 0.
int64_t wholeOf(const QString& s)
{
    bool ok = false;
    const qlonglong v = s.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// Line breaks and tabs of a memo become spaces: the columns hold one line.
QString oneLine(QString s)
{
    // Other_Control covers control characters such as newline, carriage return and tab; each one
    // becomes a single space.
    for (QChar& c : s)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return s;
}

// Values of the first result column whose trimmed text is not empty, kept untrimmed, then sorted
// and made unique in memory by QString order.
QStringList distinctColumn(storage::Database& db, const char* sql)
{
    QStringList out;
    for (const auto& row : db.query(sql).rows) {
        const QString v = TextOf(row[0]);
        if (!base::TrimText(v).isEmpty())
            out.push_back(v);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

QString Taxpayer::remarks() const { return JoinRemarks(obs, obs2); }

std::pair<QString, QString> SplitRemarks(const QString& remarks)
{
    // Controls become spaces and spaces are cleaned before the cut to kRemarksMax (480)
    // characters. A 300-character remark then splits into the first 240 and the last 60; one of
    // 200 gives 200 and an empty OBS2.
    const QString cleaned = base::CleanSpaces(oneLine(remarks)).left(kRemarksMax);
    return {cleaned.left(kRemarkPartWidth), cleaned.mid(kRemarkPartWidth)};
}

QString JoinRemarks(const QString& obs, const QString& obs2)
{
    // With one half empty the other half is returned unchanged.
    if (obs2.isEmpty())
        return obs;
    if (obs.isEmpty())
        return obs2;
    // A full OBS ended in a space the table did not keep.
    if (obs.size() < kRemarkPartWidth)
        return obs + QLatin1Char(' ') + obs2;
    // An OBS of the full 240 characters kept its last character, so the halves join with nothing
    // between them; one that came back with 239, its trailing space dropped, has the space
    // restored above.
    return obs + obs2;
}

QString StoredForm(const QString& s)
{
    // Round trip through code page 1250 by way of UTF-8 std::strings: the text becomes what the
    // table will return, so comparisons with stored values match.
    return QString::fromStdString(codepage::utf8FromCp1250(codepage::cp1250FromUtf8(s.toStdString())));
}

QString GridField(GridColumn column)
{
    // The names follow the order of GridColumn, so index i is the field of column i; any value
    // outside 0 to kGridColumnCount - 1, Count included, gives a null QString.
    static const char* const names[] = {"SATUL",  "ROL",    "NUMEP", "TIP",  "NRPERS", "CNP",   "STRADA",
                                        "ADRESA", "SCCLAD", "SCCC",  "SCTE", "SCTI",   "SCAUTO"};
    const int i = int(column);
    return i >= 0 && i < kGridColumnCount ? QString::fromLatin1(names[i]) : QString();
}

TaxpayerRegister::TaxpayerRegister(storage::Database& db, db::Counters& counters) : db_(db), counters_(counters) {}

namespace {

} // namespace

void TaxpayerRegister::Reload()
{
    // The long texts are read per taxpayer (Fetch): the list of a large register reads faster without them.
    const storage::ResultSet rs = db_.query(std::string("SELECT ") + kTaxpayerListColumns + " FROM Gospodar");
    std::vector<Taxpayer> rows;
    rows.reserve(rs.rows.size());
    for (const auto& r : rs.rows)
        rows.push_back(TaxpayerFromRow(r));
    // all_ is replaced as a whole, so pointers from find and the indexes in visible_ are stale
    // until applyOrder below rebuilds visible_.
    all_ = std::move(rows);
    loaded_ = true;
    // Sorting by the kept column and refiltering keeps the user's sort and filter across a reload.
    applyOrder();
}

// Reads the list and detail columns of one row now, apart from all_, so a found row has detailed
// set.
std::optional<Taxpayer> TaxpayerRegister::Fetch(int64_t idgos) { return ReadTaxpayer(db_, idgos); }

void TaxpayerRegister::SetFilter(const QString& village, const QString& role, const QString& name)
{
    // An empty text and the any-village entry both turn the village filter off; any other village
    // must equal SATUL exactly, in stored form.
    village_ = (village.isEmpty() || village == db::AnyVillage()) ? QString() : StoredForm(village);
    // A role that is empty after trimming turns the role filter off; otherwise ROL must equal it
    // exactly.
    role_ = StoredForm(base::TrimText(role));
    // Spaces around the name mean nothing: "ION " finds IONESCU as "ION" does.
    const QString n = base::TrimText(name);
    name_ = n.isEmpty() ? QString() : StoredForm(n);
    // Only visible_ changes; the order of all_ is kept.
    applyFilter();
}

void TaxpayerRegister::SortBy(GridColumn column)
{
    // The column stays the first sort key for later reloads, and the default order breaks its
    // ties.
    sort_ = column;
    applyOrder();
}

void TaxpayerRegister::applyOrder()
{
    // With a column set, rows equal in it fall back to compareDefault, so taxpayers with the same
    // NRPERS stay in village, name, role order. std::sort is not stable, but the IDGOS tie-break
    // fixes the result.
    if (sort_) {
        const GridColumn c = *sort_;
        std::sort(all_.begin(), all_.end(), [c](const Taxpayer& a, const Taxpayer& b) {
            if (int r = compareColumn(a, b, c))
                return r < 0;
            return compareDefault(a, b) < 0;
        });
    } else {
        std::sort(all_.begin(), all_.end(),
                  [](const Taxpayer& a, const Taxpayer& b) { return compareDefault(a, b) < 0; });
    }
    // Sorting moves rows inside all_, so visible_ must be rebuilt from their new positions.
    applyFilter();
}

void TaxpayerRegister::applyFilter()
{
    // Each row is tested against the three filters, and an empty filter text passes every row. The
    // name filter matches a prefix: "ION" keeps "IONESCU" but not "POPA ION".
    visible_.clear();
    visible_.reserve(all_.size());
    for (size_t i = 0; i < all_.size(); ++i) {
        const Taxpayer& t = all_[i];
        if (!village_.isEmpty() && t.satul != village_)
            continue;
        if (!role_.isEmpty() && t.rol != role_)
            continue;
        if (!name_.isEmpty() && !t.numep.startsWith(name_))
            continue;
        visible_.push_back(int(i));
    }
}

// Linear search over the visible rows; a taxpayer that is loaded but filtered out gives -1.
int TaxpayerRegister::rowOf(int64_t idgos) const
{
    for (size_t r = 0; r < visible_.size(); ++r)
        if (all_[size_t(visible_[r])].idgos == idgos)
            return int(r);
    return -1;
}

// Linear search over all loaded rows; the pointer points into all_ and holds only until the next
// Reload or sort.
const Taxpayer* TaxpayerRegister::find(int64_t idgos) const
{
    for (const Taxpayer& t : all_)
        if (t.idgos == idgos)
            return &t;
    return nullptr;
}

QStringList TaxpayerRegister::Streets() { return distinctColumn(db_, "SELECT DISTINCT STRADA FROM Gospodar"); }

QStringList TaxpayerRegister::Operators() { return distinctColumn(db_, "SELECT DISTINCT INDOP FROM Gospodar"); }

QString TaxpayerRegister::SuggestRole()
{
    // Starting at 0, a register without digit roles suggests "1". Roles "7", " 12 " and "A3" give
    // 12, so "13" is suggested.
    qlonglong best = 0;
    for (const auto& row : db_.query("SELECT ROL FROM Gospodar").rows) {
        const QString rol = base::TrimText(TextOf(row[0]));
        // Only role numbers made of digits take part; 18 digits always fit.
        if (allDigits(rol) && rol.size() <= 18)
            best = std::max(best, rol.toLongLong());
    }
    return QString::number(best + 1);
}

TaxpayerCheck TaxpayerRegister::Check(TaxpayerInput& in, std::optional<int64_t> editedId)
{
    // The inputs are normalized in place, so the caller stores exactly what was checked. Spaces
    // are cleaned, and the text is upper-cased and cut to the column width, while heirs and
    // remarks keep their case and the code is only trimmed.
    auto upperClean = [](const QString& s, int width) { return base::CleanSpaces(s).toUpper().left(width); };
    in.street = upperClean(in.street, kStreetWidth);
    in.address = upperClean(in.address, kAddressWidth);
    in.heirs = base::CleanSpaces(oneLine(in.heirs)).left(kHeirsWidth);
    in.remarks = base::CleanSpaces(oneLine(in.remarks)).left(kRemarksMax);
    in.village = upperClean(in.village, kVillageWidth);
    in.indop = upperClean(in.indop, kOperatorWidth);
    in.role = upperClean(in.role, kRoleWidth);
    in.name = upperClean(in.name, kNameWidth);
    in.code = base::TrimText(in.code);
    // Persons becomes a plain number: " 3 " gives "3", and an unreadable text gives "0".
    in.persons = QString::number(wholeOf(in.persons));

    TaxpayerCheck check;
    // Sets the refusal and returns a copy of check. Every refusal is tested before any question is
    // added, so a refused check carries no questions.
    auto refuse = [&](InputField field, const QString& message) {
        check.refusal = TaxpayerCheck::Problem{field, message};
        return check;
    };
    // The refusals come in the dialog's order of village, role, code and name, and only the first
    // failing one is returned.
    if (in.village.isEmpty())
        return refuse(InputField::Village, text::MissingVillage());
    if (in.role.isEmpty())
        return refuse(InputField::Role, text::BadRole());
    // An empty code is accepted; otherwise it must pass either the personal code check or the
    // fiscal code check.
    if (!in.code.isEmpty() && !CnpCorect(in.code) && !base::ValidFiscalCode(in.code))
        return refuse(InputField::Code, text::BadCode());
    if (in.name.isEmpty())
        return refuse(InputField::Name, text::MissingName());

    // Excluding the edited taxpayer's own IDGOS keeps a modify from finding its own role and code
    // as duplicates; with no edited ID, -1 is excluded.
    const int64_t except = editedId.value_or(-1);
    // The role is compared in stored form, as the table holds it.
    const int64_t sameRole =
        db_.scalar("SELECT COUNT(*) FROM Gospodar WHERE ROL = ? AND IDGOS <> ?", {TextValue(StoredForm(in.role)), except})
            .toInt();
    if (sameRole > 0)
        check.questions.push_back({InputField::Role, text::DuplicateRoleTitle(), text::DuplicateRoleText()});
    // Only the first other holder, by IDGOS, is named in the question, with its role and name.
    if (!in.code.isEmpty()) {
        const storage::ResultSet other = db_.query(
            "SELECT ROL, NUMEP FROM Gospodar WHERE CNP = ? AND IDGOS <> ? ORDER BY IDGOS", {TextValue(in.code), except});
        if (!other.empty())
            check.questions.push_back({InputField::Code, text::DuplicateCodeTitle(),
                                       text::DuplicateCodeText(TextOf(other.rows[0][0]), TextOf(other.rows[0][1]))});
    }
    // A check without a refusal may still carry questions; clean() tells whether there is nothing
    // at all.
    return check;
}

// SATUL, ROL, NUMEP, CNP, STRADA, ADRESA, NRPERS, MOST, TIP, SCCLAD, SCCC, SCAUTO, SCTI, SCTE, OBS, OBS2,
// NOTAX, INDOP
Params TaxpayerRegister::rowParams(const TaxpayerInput& in) const
{
    const auto [obs, obs2] = SplitRemarks(in.remarks);
    // An empty no-penalty choice is stored as the text of Nu.
    const QString notax = in.noPenalty.isEmpty() ? text::Nu() : in.noPenalty;
    // The values follow the column list above, which the INSERT in Add and the UPDATE in Modify
    // both repeat; heirs go to MOST, and numeric inputs go through wholeOf, so an unreadable one
    // is stored as 0.
    return {TextValue(in.village), TextValue(in.role),       TextValue(in.name),    TextValue(in.code),    TextValue(in.street),
            TextValue(in.address), wholeOf(in.persons), TextValue(in.heirs),   TextValue(in.type),    wholeOf(in.scclad),
            wholeOf(in.sccc), wholeOf(in.scauto),  wholeOf(in.scti), wholeOf(in.scte), TextValue(obs),
            TextValue(obs2),       TextValue(notax),         TextValue(in.indop)};
}

int64_t TaxpayerRegister::Add(const TaxpayerInput& input)
{
    // Everything up to commit runs in one transaction, and commit is the last step, so an
    // exception before it leaves the transaction uncommitted.
    Transaction tx(db_);
    // Drawn inside the transaction that stores it (the counter re-seeding relies on it).
    const int64_t idgos = counters_.NextId(db::keys::IDGOS).toLongLong();
    // IDGOS fills the first placeholder and the 18 values of rowParams follow, matching the 19
    // columns of the INSERT.
    Params p{idgos};
    const Params row = rowParams(input);
    p.insert(p.end(), row.begin(), row.end());
    db_.exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, STRADA, ADRESA, NRPERS, MOST, TIP, SCCLAD, "
             "SCCC, SCAUTO, SCTI, SCTE, OBS, OBS2, NOTAX, INDOP) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             p);
    // Each table from PageTables gets a row from InsertZeroRow for the new IDGOS, inside the same
    // transaction.
    for (const QString& table : PageTables())
        InsertZeroRow(db_, table, idgos);
    tx.commit();
    return idgos;
}

void TaxpayerRegister::Modify(int64_t idgos, const TaxpayerInput& input)
{
    Transaction tx(db_);
    // The old village and role are read before the update so that a change can be detected
    // afterwards.
    const storage::ResultSet old = db_.query("SELECT SATUL, ROL FROM Gospodar WHERE IDGOS = ?", {idgos});
    Params p = rowParams(input);
    // IDGOS is appended last for the WHERE placeholder that follows the 18 SET values.
    p.emplace_back(idgos);
    db_.exec("UPDATE Gospodar SET SATUL = ?, ROL = ?, NUMEP = ?, CNP = ?, STRADA = ?, ADRESA = ?, NRPERS = ?, "
             "MOST = ?, TIP = ?, SCCLAD = ?, SCCC = ?, SCAUTO = ?, SCTI = ?, SCTE = ?, OBS = ?, OBS2 = ?, "
             "NOTAX = ?, INDOP = ? WHERE IDGOS = ?",
             p);
    // A missing old row counts as moved. The input is compared in stored form, so letters the code
    // page maps differently count as no change.
    const bool moved = old.empty() || TextOf(old.rows[0][0]) != StoredForm(input.village) ||
                       TextOf(old.rows[0][1]) != StoredForm(input.role);
    if (moved) {
        // The debt and balance rows carry the village and role of their own taxpayer only.
        for (const char* table : {"Datorii", "SoldCalc"}) {
            // A table that is not in the database is skipped.
            if (db_.tableExists(table))
                db_.exec(std::string("UPDATE ") + table + " SET SATUL = ?, ROL = ? WHERE IDGOS = ?",
                         {TextValue(input.village), TextValue(input.role), idgos});
        }
    }
    tx.commit();
}

const QStringList& TaxpayerRegister::DeletedTables()
{
    // Built once, on the first call. Gospodar comes last, after every other table that keys rows
    // by IDGOS.
    static const QStringList tables = {"Pag1",       "Pag2",       "Pag4",      "Pag5",        "Pag6",     "Pag7",
                                       "Pag8",       "Datorii",    "SoldCalc",  "Debit",       "Chitante", "UndelDat",
                                       "UndelSold",  "UndelDebit", "UndelDupa", "Instiintari", "SomDet",   "Somatii",
                                       "ScVeterani", "AutoDet",    "Gospodar"};
    return tables;
}

void TaxpayerRegister::Delete(int64_t idgos, ui::Progress* progress)
{
    const QStringList& tables = DeletedTables();
    if (progress) {
        progress->setText(text::DeleteProgress());
        progress->setMaximum(100);
        progress->Begin();
    }
    // Ends the progress on every way out of Delete, an exception included. Declared before tx, it
    // is destroyed after it, so End comes once the transaction has finished.
    struct EndProgress {
        ui::Progress* p;
        ~EndProgress()
        {
            if (p)
                p->End();
        }
    } end{progress};
    Transaction tx(db_);
    // With 21 tables last is 20, so i * 95 / last runs 0, 4, 9 and so on up to 95; the bar stops
    // at 95 of its 100.
    const int last = int(tables.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        if (progress)
            progress->setPosition(i * 95 / last);
        const std::string table = tables[i].toStdString();
        // A missing table is skipped, and the whole loop commits or fails as one transaction.
        if (db_.tableExists(table))
            db_.exec("DELETE FROM " + table + " WHERE IDGOS = ?", {idgos});
    }
    tx.commit();
}

} // namespace lirma::reg
