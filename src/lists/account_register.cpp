/*
 * Builds the per-account register by folding six sources into one row per taxpayer and trimmed
 * group: opening and 1 January debts, computed balances, exemptions, in-year debit changes,
 * receipt lines, and the final balances of the list computation. RegistruPartizi sums those rows
 * per group and budget code into the "Partizi" template. WriteAnnexes reuses them, in the Annexes
 * variant, for Annex 11, next to Annex 8, which is built from the active and cancelled receipt
 * lines. Both annexes use the same field, account and amount formatters and are written in
 * Windows-1250 with CRLF line ends.
 */
#include "lists/account_register.h"

#include "assessment/classification_codes.h"
#include "cashregister/list_workbook.h"
#include "collections/receipt_rows.h"
#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "lists/collect_summaries.h"
#include "platform/base/files.h"
#include "platform/codepage/cp1250.h"
#include "platform/interaction/interaction.h"

#include <QDir>

#include <algorithm>
#include <map>

namespace lirma::lists {

namespace {

// Natural keeps only "FIZICA" taxpayers and Legal every other type, an empty one included. All and
// Annexes keep everyone.
bool ofVariant(const QString& tip, RegisterVariant v)
{
    if (v == RegisterVariant::Natural)
        return tip == QLatin1String("FIZICA");
    if (v == RegisterVariant::Legal)
        return tip != QLatin1String("FIZICA");
    return true;
}

// Receipts carry their own person type: Natural keeps "F" and Legal keeps "J". A line with any
// other TIPF is kept only by All and Annexes.
bool receiptOfVariant(const QString& tipf, RegisterVariant v)
{
    if (v == RegisterVariant::Natural)
        return tipf == QLatin1String("F");
    if (v == RegisterVariant::Legal)
        return tipf == QLatin1String("J");
    return true;
}

// The exempted lei of a yearly group in a ScVeterani row.
std::vector<std::pair<QString, int64_t>> exempted(const assessment::ScVeteraniRow& e)
{
    // The intravilan land figure adds the SCCC and SCTI parts into one group. These names become
    // group keys of rowOf, so they meet debt rows only where those groups are spelled the same
    // after trimming.
    return {{QStringLiteral("Impozit pe cladiri"), e.SCCLAD},
            {QStringLiteral("Impozit pe teren intravilan"), e.SCCC + e.SCTI},
            {QStringLiteral("Impozit pe teren extravilan"), e.SCTE},
            {QStringLiteral("Impozit pe mijloace de transport"), e.SCAUTO}};
}

} // namespace

std::vector<RegisterRow> BuildAccountRegister(core::Session& session, RegisterVariant variant)
{
    storage::Database& db = session.database();
    const int year = session.fiscalYear();
    const QDate first(year, 1, 1);
    // The progress bar advances once after each source below.
    ListProgress progress(QStringLiteral("Calculez..."), 7);
    // Only taxpayers of the variant enter this map. Every later source except payments without
    // debit is dropped when its IDGOS is not in it.
    std::map<int64_t, reg::Taxpayer> taxpayers;
    for (reg::Taxpayer& t : SelectTaxpayers(db, {}, false))
        if (ofVariant(t.tip, variant))
            taxpayers.emplace(t.idgos, std::move(t));

    // Rows by taxpayer (or, for a payment without debit, -1 and its role) and group.
    std::map<std::tuple<int64_t, QString, QString>, RegisterRow> rows;
    auto rowOf = [&](int64_t idgos, const QString& rol, const QString& group) -> RegisterRow& {
        // The role is part of the key only for a negative IDGOS, so payments without debit on
        // different roles stay apart while a known taxpayer's rows merge by group alone. Trimming
        // the group sends padded and unpadded spellings to one row.
        RegisterRow& r = rows[{idgos, idgos < 0 ? rol : QString(), group.trimmed()}];
        // The identity fields are rewritten on each call so that a newly created row gets them.
        // For a known taxpayer the role passed is its register role.
        r.idgos = idgos;
        r.rol = rol;
        r.grupa = group.trimmed();
        return r;
    };
    // Returns a pointer into the taxpayers map, or nullptr for a taxpayer that is absent or
    // filtered out by the variant.
    auto known = [&](int64_t idgos) -> const reg::Taxpayer* {
        const auto it = taxpayers.find(idgos);
        return it == taxpayers.end() ? nullptr : &it->second;
    };

    const std::vector<assessment::DatoriiRow> datorii = assessment::ReadAllDatorii(db);
    for (const auto& d : datorii) {
        const reg::Taxpayer* t = known(d.IDGOS);
        // A debt with no valid start date is skipped, as is one whose taxpayer is outside the
        // variant.
        if (!t || !d.DINDATA.isValid())
            continue;
        // Debts dated before 1 January form the opening balance; yearly tax groups are never
        // counted as opening in this loop.
        if (d.DINDATA < first) {
            if (collections::IsYearlyTaxGroup(d.GRUPA))
                continue;
            // The remaining start amount plus the second sum gives the opening value, and a
            // negative total is a prepayment. For example, RESTINI 50 and SUMA2 -80 give -30,
            // added to LRAVANS, while 50 and 20 add 70 to LR.
            const int64_t v = d.RESTINI + d.SUMA2;
            RegisterRow& r = rowOf(d.IDGOS, t->rol, d.GRUPA);
            (v < 0 ? r.LRAVANS : r.LR) += v;
        } else if (d.DINDATA == first) {
            // A debt dated exactly 1 January counts as the year's initial debit.
            rowOf(d.IDGOS, t->rol, d.GRUPA).DEBIT += d.SUMA2;
        } else {
            // For later debts, a positive SUMA2 raises BD and a positive REDUC lowers BS, so BS
            // collects reductions as a negative number. Other signs are ignored.
            RegisterRow& r = rowOf(d.IDGOS, t->rol, d.GRUPA);
            if (d.SUMA2 > 0)
                r.BD += d.SUMA2;
            if (d.REDUC > 0)
                r.BS -= d.REDUC;
        }
    }
    progress.step();
    for (const auto& s : assessment::ReadAllSoldCalc(db)) {
        const reg::Taxpayer* t = known(s.IDGOS);
        if (!t)
            continue;
        RegisterRow& r = rowOf(s.IDGOS, t->rol, s.GRUPA);
        // Deposits are subtracted, so LRAVANS stays negative like the prepayments above, while
        // debts and penalties add to the opening arrears and penalties.
        r.LRAVANS -= s.DEPOZI;
        r.LR += s.DATORI;
        r.LRMAJ += s.MAJORI;
    }
    progress.step();
    for (const auto& e : assessment::ReadAllExemptions(db)) {
        const reg::Taxpayer* t = known(e.IDGOS);
        if (!t)
            continue;
        for (const auto& [group, lei] : exempted(e)) {
            // Zero amounts are skipped, so an exemption creates no empty rows.
            if (lei == 0)
                continue;
            RegisterRow& r = rowOf(e.IDGOS, t->rol, group);
            // An exemption is booked as an initial debit and as an equal reduction, so it nets to
            // zero in its group: 120 lei adds 120 to DEBIT and -120 to BS.
            r.DEBIT += lei;
            r.BS -= lei;
        }
    }
    progress.step();
    for (const auto& d : assessment::ReadAllDebits(db)) {
        const reg::Taxpayer* t = known(d.IDGOS);
        // A zero initial sum would add nothing, so it creates no row.
        if (!t || d.SUMAINI == 0)
            continue;
        // A positive initial sum is a debit increase in BD; a negative one is a reduction added to
        // BS.
        RegisterRow& r = rowOf(d.IDGOS, t->rol, d.GRUPA);
        (d.SUMAINI > 0 ? r.BD : r.BS) += d.SUMAINI;
    }
    progress.step();
    for (const auto& c : collections::ReadAllReceiptLines(db)) {
        // Only lines of type "C" or "V" count as collections; every other type is ignored.
        if (c.TIP != QLatin1String("C") && c.TIP != QLatin1String("V"))
            continue;
        if (!receiptOfVariant(c.TIPF, variant))
            continue;
        // A payment without debit has no taxpayer (IDGOS -1, or empty in older files, read as -1).
        const bool withoutDebit = c.IDGOS < 0;
        // A line with a non-negative IDGOS outside the variant's taxpayers is dropped. IDGOS 0 is
        // treated as a taxpayer id, not as a payment without debit.
        if (!withoutDebit && !known(c.IDGOS))
            continue;
        // Every payment without debit folds into IDGOS -1 with the role printed on the receipt,
        // whatever negative value was stored.
        RegisterRow& r = rowOf(withoutDebit ? -1 : c.IDGOS, withoutDebit ? c.ROL : known(c.IDGOS)->rol, c.GRUPA);
        if (withoutDebit) {
            // A payment without debit is counted only in INCFD, with its whole total.
            r.INCFD += c.TOTAL;
        } else {
            // The debit collected is current plus deposit less the reduction, and the reduction
            // itself goes to INCBON. For example, CURENT 100, DEPOZIT 20 and REDUCERE 10 give
            // INCDEB 110 and INCBON 10.
            r.INCDEB += c.CURENT + c.DEPOZIT - c.REDUCERE;
            r.INCBON += c.REDUCERE;
            r.INCLR += c.RESTANTA;
            r.INCMAJC += c.MAJOR;
            r.INCMAJLR += c.MAJOREST;
        }
        // INCNUM sums the totals of "C" lines, with or without debit, on top of the columns above.
        if (c.TIP == QLatin1String("C"))
            r.INCNUM += c.TOTAL;
    }
    progress.step();

    // Final balances: the parts of the lists' balance, a group also when only its debits are due.
    const QDate end(year, 12, 31);
    // A today that is invalid, or on or after 31 December, falls back to 31 December.
    const QDate date = session.today().isValid() && session.today() < end ? session.today() : end;
    const CommuneRows commune(db);
    for (const auto& [idgos, t] : taxpayers) {
        // Each taxpayer of the variant gets its balance parts, so this loop can add rows for
        // groups the sources above never touched.
        for (const SummaryPart& p : SummaryPartsOf(ListBalance(commune.of(idgos), t, date, year))) {
            RegisterRow& r = rowOf(idgos, t.rol, p.group);
            r.SOLDLR += p.arrears;
            r.SOLDMAJ += p.penalties;
            // When a part owes at least one leu, its current amount is a final debit; otherwise
            // the current amount goes to the final credit.
            if (p.owed() >= 1)
                r.SOLDDEB += p.current;
            else
                r.SOLDAVANS += p.current;
        }
    }
    progress.step();

    // Budget codes are looked up once per group and person kind, then reused from this cache.
    std::map<std::pair<QString, bool>, QString> codes;
    std::vector<RegisterRow> out;
    // The map yields rows ordered by IDGOS, then role, then group, so payments without debit
    // (IDGOS -1) come before any taxpayer with a higher IDGOS.
    for (auto& [key, r] : rows) {
        // Rows whose group is empty after trimming are left out of the output.
        if (r.grupa.isEmpty())
            continue;
        // Only Natural and Legal get a budget code, chosen by the variant's person kind; All and
        // Annexes get "-".
        if (variant == RegisterVariant::Natural || variant == RegisterVariant::Legal) {
            const bool natural = variant == RegisterVariant::Natural;
            auto it = codes.find({r.grupa, natural});
            if (it == codes.end())
                it = codes.emplace(std::pair{r.grupa, natural}, assessment::BudgetCode(db, r.grupa, natural)).first;
            r.codcl = it->second;
        } else {
            r.codcl = QStringLiteral("-");
        }
        // For example, SOLDLR -20 and SOLDAVANS -5 end as 0 and -25.
        if (r.SOLDLR < 0) {
            r.SOLDAVANS += r.SOLDLR;
            r.SOLDLR = 0;
        }
        out.push_back(r);
    }
    return out;
}

ListOutput RegistruPartizi(core::Session& session, RegisterVariant variant)
{
    const std::vector<RegisterRow> rows = BuildAccountRegister(session, variant);
    // Rows of all taxpayers are summed per group and code, and the map orders the output by group,
    // then code.
    std::map<std::pair<QString, QString>, RegisterRow> sums;
    for (const RegisterRow& r : rows) {
        // Only group and code identify a sum; taxpayer id and role stay at their defaults in the
        // summed rows.
        RegisterRow& s = sums[{r.grupa, r.codcl}];
        s.grupa = r.grupa;
        s.codcl = r.codcl;
        s.LRAVANS += r.LRAVANS;
        s.LR += r.LR;
        s.LRMAJ += r.LRMAJ;
        s.DEBIT += r.DEBIT;
        s.BD += r.BD;
        s.BS += r.BS;
        s.INCDEB += r.INCDEB;
        s.INCBON += r.INCBON;
        s.INCLR += r.INCLR;
        s.INCMAJC += r.INCMAJC;
        s.INCMAJLR += r.INCMAJLR;
        s.INCFD += r.INCFD;
        s.INCNUM += r.INCNUM;
        s.SOLDDEB += r.SOLDDEB;
        s.SOLDMAJ += r.SOLDMAJ;
        s.SOLDAVANS += r.SOLDAVANS;
        s.SOLDLR += r.SOLDLR;
    }
    ListOutput out;
    out.header = QStringList{"GRUPA", "CODCL", "LRAVANS", "LR", "LRMAJ", "DEBIT", "BD", "BS", "INCDEB", "INCBON",
                             "INCLR", "INCMAJC", "INCMAJLR", "INCFD", "INCNUM", "SOLDDEB", "SOLDMAJ", "SOLDAVANS",
                             "SOLDLR"};
    using Kind = documents::XlsRows::Kind;
    // The first two columns, group and code, are text and the remaining seventeen are numbers,
    // matching the header's nineteen names.
    std::vector<Kind> kinds(2, Kind::Text);
    kinds.resize(size_t(out.header.size()), Kind::Number);
    documents::XlsRows xls(std::vector<QString>(out.header.begin(), out.header.end()), kinds);
    for (const auto& [key, s] : sums) {
        // These values must follow the header from LRAVANS to SOLDLR, because both the screen row
        // and the spreadsheet row are built from this vector.
        const std::vector<int64_t> v = {s.LRAVANS, s.LR,       s.LRMAJ,   s.DEBIT,   s.BD,     s.BS,      s.INCDEB,
                                        s.INCBON,  s.INCLR,    s.INCMAJC, s.INCMAJLR, s.INCFD, s.INCNUM,  s.SOLDDEB,
                                        s.SOLDMAJ, s.SOLDAVANS, s.SOLDLR};
        QStringList row{s.grupa, s.codcl};
        std::vector<storage::Value> values{s.grupa.toStdString(), s.codcl.toStdString()};
        for (int64_t x : v) {
            row << QString::number(x);
            values.emplace_back(x);
        }
        out.rows.push_back(row);
        xls.addRow(std::move(values));
    }
    // The callback writes the summed rows into the filled template, and the template's path
    // becomes the output's path.
    out.path = cashregister::FillListTemplate(session.folders(), QStringLiteral("Partizi"),
                                              QStringLiteral("RegPartizi"),
                                              [&](documents::TExportXLSModel& x) { x.WriteRows(xls); });
    return out;
}

QString AnnexField(const QString& text)
{
    // Replacing these characters keeps each field inside its own column and line of the
    // tab-separated annex.
    QString s = text;
    for (QChar& c : s)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return s;
}

QString AnnexAccount(const QString& code)
{
    // Only the first "XXX" counts, and the result is at most the eight characters just before it.
    // For example, "ABC12345678XXX" gives "12345678" and "1234XXX" gives "1234"; a code without
    // "XXX" is returned unchanged.
    const int x = code.indexOf(QLatin1String("XXX"));
    if (x < 0)
        return code;
    return code.left(x).right(8);
}

// Amounts are whole lei, so the decimals are always ".00", and a negative value keeps its sign: -5
// gives "-5.00".
QString AnnexAmount(int64_t lei) { return QString::number(lei) + QStringLiteral(".00"); }

namespace {

bool writeAnnex(const QString& path, const QStringList& lines)
{
    QString text;
    // Every line ends with CRLF, the last one included.
    for (const QString& l : lines)
        text += l + QString::fromLatin1(kAnnexLineEnd);
    // The text is converted from UTF-8 to Windows-1250 before writing.
    const std::string bytes = codepage::cp1250FromUtf8(text.toStdString());
    QString error;
    // The file is written atomically. On failure the user sees the native path and the error text,
    // and false is returned.
    if (base::WriteFileAtomically(path, QByteArray::fromStdString(bytes), &error))
        return true;
    ui::ShowMessage(QString::fromLatin1(kAnnexTitle),
                    QStringLiteral("\rNu pot scrie fisierul\r") + QDir::toNativeSeparators(path) +
                        QStringLiteral("\r") + error,
                    ui::BtnOk, ui::KindEroare);
    return false;
}

} // namespace

std::optional<AnnexFiles> WriteAnnexes(core::Session& session, const QString& chosenFolder, bool replace)
{
    storage::Database& db = session.database();
    const int year = session.fiscalYear();
    // The C.U.I. fills the first column of every annex line and goes into both file names; it is
    // trimmed but not checked for emptiness.
    const QString cui = session.admin().text(QString::fromLatin1(core::admin_names::CUILab)).trimmed();
    AnnexFiles files;
    // The report folder is named by fiscal year and today's date, so a second run on the same day
    // finds it already there.
    files.folder = QDir(chosenFolder).filePath(QStringLiteral("RaportCC_") + QString::number(year) + QLatin1Char('_') +
                                               DateText(session.today()));
    if (QDir(files.folder).exists()) {
        // With replace set, an existing folder is reused without asking. Otherwise a declined
        // question returns nullopt before anything is written.
        if (!replace && !ui::AskYes(QString::fromLatin1(kAnnexTitle),
                        QStringLiteral("\rDirectorul ") + QDir::toNativeSeparators(files.folder) +
                            QStringLiteral(" exista!\rInlocuim anexele din el?")))
            return std::nullopt;
    } else if (!QDir().mkpath(files.folder)) {
        // If the folder cannot be created, the export stops after telling the user.
        ui::ShowMessage(QString::fromLatin1(kAnnexTitle),
                        QStringLiteral("\rNu pot crea directorul ") + QDir::toNativeSeparators(files.folder) +
                            QStringLiteral("!"),
                        ui::BtnOk, ui::KindEroare);
        return std::nullopt;
    }
    const QString suffix = QString::number(year) + QLatin1Char('_') + cui + QStringLiteral(".tsv");
    files.annex8 = QDir(files.folder).filePath(QStringLiteral("A8_") + suffix);
    files.annex11 = QDir(files.folder).filePath(QStringLiteral("A11_") + suffix);

    // Annex 8: every collection document, the cancelled ones from their copies.
    struct Line {
        collections::StoredReceiptRow row;
        bool cancelled;
    };
    std::vector<Line> lines;
    // Active lines of type "N" or with a zero total are left out. Cancelled lines drop only type
    // "N", so a cancelled zero total is still listed.
    for (auto& r : collections::ReadAllReceiptLines(db))
        if (r.TIP != QLatin1String("N") && r.TOTAL != 0)
            lines.push_back({std::move(r), false});
    for (auto& r : collections::ReadAllCancelledLines(db))
        if (r.TIP != QLatin1String("N"))
            lines.push_back({std::move(r), true});
    // Lines are ordered by date, number and receipt id. On full ties the stable sort keeps active
    // lines ahead of cancelled ones, because they were appended first.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::tie(a.row.DATAI, a.row.NR, a.row.IDCHIT) < std::tie(b.row.DATAI, b.row.NR, b.row.IDCHIT);
    });
    QStringList a8{QStringLiteral(
        "CUI UAT\tNr Rol\tNume si Prenume/ Denumire\tCNP/CUI\tTip pers\tDenumire venit\tCod venit\tIncasare/ "
        "Restituire\tTip document incasare\tNr. document plata\tData document plata\tTotal incasari/ "
        "Restituiri\tIncasari/ Restituiri Debit Ramasita\tIncasari/ Restituiri Majorari Ramasita\tIncasari/ "
        "Restituiri Debit Curent\tIncasari/ Restituiri Majorari Debit Curent\tStare plata")};
    {
        // The bar steps once per 200 lines, so its length is the line count divided by 200, plus
        // one.
        ListProgress progress(QStringLiteral("Fac Anexa 8..."), int(lines.size() / 200) + 1);
        int n = 0;
        for (const Line& l : lines) {
            if (++n % 200 == 0)
                progress.step();
            const auto& r = l.row;
            // The fields follow the seventeen header columns. A TIPF other than "F" is written as
            // PJ, a non-positive total as Restituire, and any type other than "C" as Ordin de
            // plata. The document number joins the trimmed series and the number with no
            // separator.
            QStringList f{cui,
                          r.ROL,
                          r.NUMEP,
                          r.CNP,
                          r.TIPF == QLatin1String("F") ? QStringLiteral("PF") : QStringLiteral("PJ"),
                          r.GRUPA,
                          AnnexAccount(r.CODCLAS),
                          r.TOTAL > 0 ? QStringLiteral("Incasare") : QStringLiteral("Restituire"),
                          r.TIP == QLatin1String("C") ? QStringLiteral("Chitanta") : QStringLiteral("Ordin de plata"),
                          r.SERIA.trimmed() + QString::number(r.NR),
                          DateText(r.DATAI),
                          AnnexAmount(r.TOTAL),
                          AnnexAmount(r.RESTANTA),
                          AnnexAmount(r.MAJOREST),
                          AnnexAmount(r.CURENT + r.DEPOZIT),
                          AnnexAmount(r.MAJOR),
                          l.cancelled ? QStringLiteral("Anulata") : QStringLiteral("Activa")};
            // Every field, names and addresses included, loses its tabs and line breaks.
            for (QString& s : f)
                s = AnnexField(s);
            a8 << f.join(QLatin1Char('\t'));
        }
    }
    // The header line is not counted.
    files.lines8 = int(a8.size()) - 1;

    // Annex 11: the register per taxpayer and account.
    const std::vector<RegisterRow> reg = BuildAccountRegister(session, RegisterVariant::Annexes);
    // This unfiltered map supplies the name, CNP and address of each register row.
    std::map<int64_t, reg::Taxpayer> taxpayers;
    for (reg::Taxpayer& t : SelectTaxpayers(db, {}, false))
        taxpayers.emplace(t.idgos, std::move(t));
    std::map<std::pair<QString, bool>, QString> codes;
    QStringList a11{QStringLiteral(
        "CUI UAT\tNr Rol\tNume/ Denumire\tTip contribuabil\tCNP/CUI\tAdresa contribuabil\tDenumire categorie "
        "venit\tCont\tTotal Debite\tSuprasolviri\tDebit la inceputul anului - Ramasita\tDebit Initial\tDiferente de "
        "debite stabilite Ramasita sau Curent in an curent\tTotal Majorari\tMajorari la inceptul anului - "
        "Ramasita\tDiferente de majorari stabilite in anul curent pt Ramasita\tMajorari stabilite in anul curent "
        "pentru debite aferente anului curent\tTotal Stingeri Debite\tIncasari Debite\tCompensari "
        "debite\tBonificatii\tStingeri pe alte cai debite\tTotal Stingeri Majorari\tIncasari Majorari\tCompensari "
        "majorari\tStingeri pe alte cai majorari\tSold debit\tSold Majorari\tTip stare speciala")};
    {
        ListProgress progress(QStringLiteral("Calculez Anexa 11..."), int(reg.size() / 200) + 1);
        int n = 0;
        for (const RegisterRow& r : reg) {
            if (++n % 200 == 0)
                progress.step();
            const auto it = taxpayers.find(r.idgos);
            const bool found = it != taxpayers.end();
            // A row with no taxpayer, such as the IDGOS -1 payments without debit, is written as a
            // natural person named "FARA DEBIT", with an empty CNP and "-" as address.
            const bool natural = found ? it->second.naturalPerson() : true;
            const QString numep = found ? it->second.numep : QStringLiteral("FARA DEBIT");
            const QString adresa = found ? QStringLiteral("loc.") + it->second.satul + QStringLiteral(" str.") +
                                               it->second.strada + QLatin1Char(' ') + it->second.adresa
                                         : QStringLiteral("-");
            // The budget code is cached per group and person kind, as in BuildAccountRegister.
            auto code = codes.find({r.grupa, natural});
            if (code == codes.end())
                code = codes.emplace(std::pair{r.grupa, natural}, assessment::BudgetCode(db, r.grupa, natural)).first;
            // The opening prepayment, negative in LRAVANS, is written as a positive overpayment.
            const int64_t s = -r.LRAVANS;
            // BS holds reductions as negatives, so subtracting it adds their size to the
            // increases: BD 100 and BS -30 give 130.
            const int64_t dif = r.BD - r.BS;
            // Penalties set this year are derived as those collected, plus those left at the end,
            // less those at the start. For example, 10 collected on arrears, 5 on current, 8 final
            // and 12 opening give 11.
            const int64_t mc = r.INCMAJLR + r.INCMAJC + r.SOLDMAJ - r.LRMAJ;
            // The 28 fields follow the header up to "Sold Majorari". Total debits are LR + DEBIT +
            // dif - s, so LR 200, DEBIT 500, dif 130 and s 40 give 790. Compensations and bonuses
            // are written as -BS and -INCBON, collected penalties fill both the total and the
            // collected-penalty columns, and the other-ways and penalty-compensation columns are
            // 0.
            QStringList f{cui,
                          r.rol,
                          numep,
                          natural ? QStringLiteral("PF") : QStringLiteral("PJ"),
                          found ? it->second.cnp : QString(),
                          adresa,
                          r.grupa,
                          AnnexAccount(code->second),
                          AnnexAmount(r.LR + r.DEBIT + dif - s),
                          AnnexAmount(s),
                          AnnexAmount(r.LR),
                          AnnexAmount(r.DEBIT),
                          AnnexAmount(dif),
                          AnnexAmount(r.LRMAJ + r.INCMAJC + mc),
                          AnnexAmount(r.LRMAJ),
                          AnnexAmount(r.INCMAJC),
                          AnnexAmount(mc),
                          AnnexAmount(r.INCDEB - r.BS - r.INCBON),
                          AnnexAmount(r.INCDEB),
                          AnnexAmount(-r.BS),
                          AnnexAmount(-r.INCBON),
                          AnnexAmount(0),
                          AnnexAmount(r.INCMAJLR + r.INCMAJC),
                          AnnexAmount(r.INCMAJLR + r.INCMAJC),
                          AnnexAmount(0),
                          AnnexAmount(0),
                          AnnexAmount(r.SOLDDEB + r.SOLDLR - r.SOLDAVANS),
                          AnnexAmount(r.SOLDMAJ)};
            for (QString& x : f)
                x = AnnexField(x);
            // The last header column, "Tip stare speciala", gets a single space, and the line ends
            // with one more tab.
            a11 << f.join(QLatin1Char('\t')) + QStringLiteral("\t \t");
        }
    }
    // Again the header line is not counted.
    files.lines11 = int(a11.size()) - 1;
    // Annex 8 is written first, and if it fails Annex 11 is not attempted. If Annex 11 fails, the
    // folder and the written Annex 8 remain while nullopt is returned.
    if (!writeAnnex(files.annex8, a8) || !writeAnnex(files.annex11, a11))
        return std::nullopt;
    return files;
}

} // namespace lirma::lists
