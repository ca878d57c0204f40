/*
 * Stores, lists, deletes and prints debit receipt confirmations kept in the CONFIRM table.
 * ReadConfirmations builds one SELECT from optional ROL and name filters, and rowOf turns each
 * result row into a ConfirmRow by column position. Add runs CheckConfirmation first, then draws
 * IDCONF and CONFNR and inserts the row inside one transaction. Delete removes a row only when it
 * is the last one in the list the caller shows, and only after the user says yes. AccountLines and
 * SplitAccountLine convert the account choices to and from the text shown in the add dialog. Print
 * fills the ConfirmareD.rtf template from a stored row.
 */
#include "certificates/confirmations.h"

#include "certificates/confirmation_texts.h"

#include "assessment/classification_codes.h"
#include "collections/amount_words.h"
#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "db/counters.h"
#include "db/settings.h"
#include "documents/rtf_replace.h"
#include "platform/base/dates.h"
#include "platform/base/text.h"
#include "platform/interaction/interaction.h"
#include "platform/storage/qt_values.h"
#include "register/taxpayer_row.h"

#include <QDir>
#include <QFileInfo>

namespace lirma::certificates {

namespace {

using storage::DateOf;
using storage::DateValue;
using storage::TextOf;
using storage::TextValue;
using storage::WholeOf;

// The same column order serves the SELECT, the INSERT column list and the positions rowOf reads.
// Adding or moving a column means changing rowOf's indexes and Add's value list to match.
constexpr const char* kColumns = "IDCONF, IDGOS, NRCONF, DATACONF, BORDNR, BORDATA, ROL, CODCL, NUMEDEST, ADRDEST, "
                                 "LOCDEST, ADRNR, ADRDATA, SUMA, NATCL, NUMEP, STRADA, ADRESA, SATUL";

// Expects a row with the 19 values of kColumns in that order, so r[0] is IDCONF and r[18] is
// SATUL.
ConfirmRow rowOf(const std::vector<storage::Value>& r)
{
    ConfirmRow c;
    c.idconf = WholeOf(r[0]);
    c.idgos = WholeOf(r[1]);
    c.nrconf = WholeOf(r[2]);
    c.dataconf = DateOf(r[3]);
    c.bordnr = WholeOf(r[4]);
    c.bordata = DateOf(r[5]);
    c.rol = TextOf(r[6]);
    c.codcl = TextOf(r[7]);
    c.numedest = TextOf(r[8]);
    c.adrdest = TextOf(r[9]);
    c.locdest = TextOf(r[10]);
    c.adrnr = WholeOf(r[11]);
    c.adrdata = DateOf(r[12]);
    c.suma = WholeOf(r[13]);
    c.natcl = TextOf(r[14]);
    c.numep = TextOf(r[15]);
    c.strada = TextOf(r[16]);
    c.adresa = TextOf(r[17]);
    c.satul = TextOf(r[18]);
    return c;
}

// Amounts typed are truncated to whole lei; other text is 0.
int64_t typedWhole(const QString& t)
{
    // CheckConfirmation rejects any result of 0 or below, so unparsable text fails those checks in
    // the same way as a typed zero.
    const auto d = base::Decimal::parse(t.trimmed());
    return d ? d->trunc() : 0;
}

} // namespace

std::vector<ConfirmRow> ReadConfirmations(storage::Database& db, const ConfirmFilter& filter)
{
    std::string sql = std::string("SELECT ") + kColumns + " FROM CONFIRM";
    storage::Params params;
    std::vector<std::string> where;
    // The ROL must match exactly after trimming; it is not a prefix search like the name filter.
    if (!filter.rol.isEmpty()) {
        where.push_back("ROL = ?");
        params.push_back(TextValue(filter.rol.trimmed()));
    }
    // Compares the first N characters of NUMEP, where N is the typed length. For example "POP"
    // gives SUBSTR(NUMEP, 1, 3) = 'POP', which matches "POPESCU". The name is not trimmed, so a
    // trailing space must also match.
    if (!filter.name.isEmpty()) {
        // A prefix compared as it stands: no wildcard of the typed text counts.
        where.push_back("SUBSTR(NUMEP, 1, ?) = ?");
        params.push_back(int64_t(filter.name.size()));
        params.push_back(TextValue(filter.name));
    }
    // The first condition gets WHERE and each later one gets AND; with no filters every row is
    // returned.
    for (size_t i = 0; i < where.size(); ++i)
        sql += (i ? " AND " : " WHERE ") + where[i];
    // Oldest first, so the last row is the latest by date, then number, then id. Delete treats
    // shown.back() as the only row it may remove.
    sql += " ORDER BY DATACONF, NRCONF, IDCONF";
    const storage::ResultSet rs = db.query(sql, params);
    std::vector<ConfirmRow> out;
    for (const auto& r : rs.rows)
        out.push_back(rowOf(r));
    return out;
}

// Each CODCL row with a non-blank group gives a PF line; a PJ line is added only when its code
// differs from the PF code. For example, a group whose two codes are equal gives a single line.
QStringList AccountLines(storage::Database& db)
{
    QStringList out;
    const storage::ResultSet rs = db.query("SELECT GRUPA, CODCLF, CODCLJ FROM CODCL ORDER BY IDCOD");
    for (const auto& r : rs.rows) {
        const QString group = TextOf(r[0]);
        if (group.trimmed().isEmpty())
            continue;
        const QString f = TextOf(r[1]);
        const QString j = TextOf(r[2]);
        out << group + text::AccountMarkPF() + f;
        if (j != f)
            out << group + text::AccountMarkPJ() + j;
    }
    return out;
}

// Reverses AccountLines. It finds "  >> P", skips its 6 characters, then takes the text after ">>
// " as the code and the text before the marker as the group. A line without the marker is returned
// trimmed with an empty second part.
Account SplitAccountLine(const QString& line)
{
    const qsizetype at = line.indexOf(QLatin1String("  >> P"));
    if (at < 0)
        return {line.trimmed(), {}};
    const qsizetype code = line.indexOf(QLatin1String(">>  "), at + 6);
    return {line.left(at), code < 0 ? QString() : line.mid(code + 4).trimmed()};
}

// Returns the first failing check's message in the order shown, or nullopt. It also rewrites the
// three sender fields in place with their spaces cleaned, so Add stores the cleaned text. The
// holder must exist and live in the trimmed chosen village.
std::optional<QString> CheckConfirmation(storage::Database& db, ConfirmationInput& in)
{
    if (in.village.trimmed().isEmpty())
        return text::NoVillage();
    if (in.idgos <= 0)
        return text::NoHolder();
    if (typedWhole(in.amount) <= 0)
        return text::NoAmount();
    if (typedWhole(in.dispatchNumber) <= 0)
        return text::WrongDispatchList();
    if (typedWhole(in.letterNumber) <= 0)
        return text::WrongLetter();
    in.senderName = base::CleanSpaces(in.senderName);
    in.senderPlace = base::CleanSpaces(in.senderPlace);
    in.senderAddress = base::CleanSpaces(in.senderAddress);
    if (in.senderName.isEmpty())
        return text::NoSender();
    const auto t = reg::ReadTaxpayer(db, in.idgos);
    if (!t || t->satul != in.village.trimmed())
        return text::HolderNotInVillage();
    return std::nullopt;
}

Confirmations::Confirmations(core::Session& session) : session_(session) {}

// Shows the next CONFNR without using it up; Add draws the number that is actually stored.
QString Confirmations::NextNumber() const { return session_.counters().PeekId(db::keys::CONFNR); }

// Accepts only a whole number of at least 1. When storing the counter fails, the counters' own
// error text is returned.
std::optional<QString> Confirmations::SetNextNumber(const QString& typed)
{
    const auto n = db::parseWhole(typed);
    if (!n || *n < 1)
        return text::WrongConfirmationNumber();
    if (!session_.counters().SetCounter(db::keys::CONFNR, QString::number(*n)))
        return session_.counters().errorString();
    return std::nullopt;
}

// Returns the new IDCONF. On a failed check it returns nullopt and puts the message in `problem`
// when that is given.
std::optional<int64_t> Confirmations::Add(ConfirmationInput in, QString* problem)
{
    storage::Database& db = session_.database();
    if (auto p = CheckConfirmation(db, in)) {
        if (problem)
            *problem = *p;
        return std::nullopt;
    }
    // CheckConfirmation has already found this taxpayer; it is read again here for the ROL, name
    // and address stored with the confirmation.
    const reg::Taxpayer t = *reg::ReadTaxpayer(db, in.idgos);
    const Account account = SplitAccountLine(in.accountLine);
    storage::Transaction tx(db);
    // Both values are drawn in one call inside the transaction: ids[0] is the IDCONF and ids[1] is
    // the CONFNR, following the order of the draws.
    const std::vector<QString> ids =
        session_.counters().NextIdsAtOnce({db::Counters::Draw(db::keys::IDCONF), db::Counters::Draw(db::keys::CONFNR)});
    const int64_t idconf = ids[0].toLongLong();
    // Each text is cut with left() to its column width. STRADA is stored empty, and the street is
    // merged into ADRESA through FormatAddress, which Print later rebuilds the same way.
    db.exec(std::string("INSERT INTO CONFIRM (") + kColumns +
                ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {idconf, in.idgos, int64_t(ids[1].toLongLong()), DateValue(in.date), typedWhole(in.dispatchNumber),
             DateValue(in.dispatchDate), TextValue(t.rol.left(9)), TextValue(account.code.left(24)),
             TextValue(in.senderName.left(40)), TextValue(in.senderAddress.left(40)), TextValue(in.senderPlace.left(32)),
             typedWhole(in.letterNumber), DateValue(in.letterDate), typedWhole(in.amount),
             TextValue(account.nature.left(60)), TextValue(t.numep.left(40)), TextValue(QString()),
             TextValue(base::FormatAddress(t.strada, t.adresa).left(40)), TextValue(t.satul.left(32))});
    tx.commit();
    return idconf;
}

// Result: NotLast when idconf is not the last shown row or the list is empty, Declined when the
// user says no, Deleted, or Missing when the DELETE matched no row.
Confirmations::DeleteOutcome Confirmations::Delete(int64_t idconf, const std::vector<ConfirmRow>& shown)
{
    if (shown.empty() || shown.back().idconf != idconf) {
        ui::ShowMessage(text::DeleteConfirmationTitle(), text::OnlyLastConfirmation(), ui::BtnOk, ui::KindAtentie);
        return DeleteOutcome::NotLast;
    }
    const ConfirmRow& row = shown.back();
    if (!ui::AskYes(text::DeleteConfirmationTitle(),
                    text::DeleteConfirmationQuestion(QString::number(row.nrconf), base::FormatDate(row.dataconf))))
        return DeleteOutcome::Declined;
    storage::Database& db = session_.database();
    storage::Transaction tx(db);
    const int64_t n = db.exec("DELETE FROM CONFIRM WHERE IDCONF = ?", {idconf});
    tx.commit();
    return n > 0 ? DeleteOutcome::Deleted : DeleteOutcome::Missing;
}

// Returns the written RTF's path, or an empty string on failure. Only a missing template shows a
// message; a failed write returns empty without one.
QString Confirmations::Print(const ConfirmRow& row)
{
    const QString source = QDir(session_.folders().data).filePath(QStringLiteral("ConfirmareD.rtf"));
    if (!QFileInfo::exists(source)) {
        ui::ShowMessage(text::PrintConfirmationTitle(), text::MissingConfirmationTemplate(), ui::BtnOk,
                        ui::KindEroare);
        return {};
    }
    documents::TRTFReplace rtf;
    rtf.setRTFSursa(source);
    // The output goes to "Confirm" in the program folder.
    if (!rtf.NewDestination(QDir(session_.folders().program).filePath(QStringLiteral("Confirm"))) ||
        !rtf.BeginDocument())
        return {};
    namespace an = core::admin_names;
    const core::AdminValues& admin = session_.admin();
    rtf.AddPair(QStringLiteral("[JUDET]"), admin.text(QString::fromLatin1(an::JudetulLab)));
    rtf.AddPair(QStringLiteral("[LOCALITATEA]"), admin.text(QString::fromLatin1(an::LocalitateaLab)));
    rtf.AddPair(QStringLiteral("[CF]"), admin.text(QString::fromLatin1(an::CUILab)));
    rtf.AddPair(QStringLiteral("[NRCONF]"), QString::number(row.nrconf));
    rtf.AddPair(QStringLiteral("[DATACONF]"), base::FormatDate(row.dataconf));
    rtf.AddPair(QStringLiteral("[BORDNR]"), QString::number(row.bordnr));
    rtf.AddPair(QStringLiteral("[BORDATA]"), base::FormatDate(row.bordata));
    rtf.AddPair(QStringLiteral("[CODCL]"), row.codcl);
    rtf.AddPair(QStringLiteral("[NUMEDEST]"), row.numedest);
    rtf.AddPair(QStringLiteral("[ADRDEST]"), row.adrdest);
    rtf.AddPair(QStringLiteral("[ROL]"), row.rol);
    rtf.AddPair(QStringLiteral("[NUMEP]"), row.numep);
    rtf.AddPair(QStringLiteral("[ADRESA]"), base::FormatAddress(row.strada, row.adresa));
    rtf.AddPair(QStringLiteral("[LOCDEST]"), row.locdest);
    rtf.AddPair(QStringLiteral("[SUMA]"), QString::number(row.suma));
    // The words come from the whole-lei SUMA, the same value printed in figures as [SUMA].
    rtf.AddPair(QStringLiteral("[SUMATEXT]"), collections::AmountInWords(row.suma));
    rtf.AddPair(QStringLiteral("[ADRNR]"), QString::number(row.adrnr));
    rtf.AddPair(QStringLiteral("[ADRDATA]"), base::FormatDate(row.adrdata));
    rtf.AddPair(QStringLiteral("[NATCL]"), row.natcl);
    rtf.AddPair(QStringLiteral("[SATUL]"), row.satul);
    if (!rtf.WriteBody() || !rtf.EndDocument())
        return {};
    return rtf.RTFDest();
}

} // namespace lirma::certificates
