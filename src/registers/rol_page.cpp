/*
 * Builds one taxpayer's ROL page in memory. ReadRolPageInput gathers the taxpayer row with its
 * balance, debt, exemption, debit and receipt rows. RolEntries turns them into one entry per
 * movement, keyed by group index (NRCRT) and line kind (LINIA). RolLines sorts those entries and
 * runs each group's balance, adding the opening and debit-of-the-year lines a group lacks and the
 * spacer lines between groups. BuildRolPage adds the heading texts and the list of assessed
 * quantities, and RolLineCells turns a finished line into text cells.
 */
#include "registers/rol_page.h"

#include "registers/register_texts.h"

#include "collections/balance.h"
#include "platform/base/dates.h"
#include "platform/base/text.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace lirma::registers {

namespace {

// A text cut to its column, as the page's work table would hold it.
QString Cut(const QString& text, int width) { return text.left(width); }

QString Upper(const QString& grupa) { return Cut(grupa.toUpper(), kGrupaWidth); }

// "BD 12/05.03.2024"
QString DocumentText(const QString& kind, int64_t nr, const QDate& date)
{
    // For example, kind "BD ", number 12 and a date give "BD 12/" followed by the date as
    // base::FormatDate writes it.
    return kind + QString::number(nr) + QLatin1Char('/') + base::FormatDate(date);
}

// The label of a payment document by its type.
QString PaymentLabel(const QString& tip)
{
    // The type is trimmed and upper-cased before the comparisons, so " n" also gives "N.C."; an
    // empty or unknown type falls through to "Chit.".
    const QString t = tip.trimmed().toUpper();
    if (t == QLatin1String("N"))
        return QStringLiteral("N.C.");
    if (t == QLatin1String("O"))
        return QStringLiteral("O.P.");
    if (t == QLatin1String("V"))
        return QStringLiteral("Viram.");
    return QStringLiteral("Chit.");
}

// The four yearly exemptions by group index 1..4.
std::array<int64_t, 5> ExemptionsOf(const std::optional<assessment::ScVeteraniRow>& row)
{
    // Index 0 is left unused so that GroupIndex's 1..4 can address the array directly; without an
    // exemption row all four stay zero.
    std::array<int64_t, 5> e{};
    if (row) {
        e[1] = row->SCCLAD;
        e[2] = row->SCCC + row->SCTI;
        e[3] = row->SCTE;
        e[4] = row->SCAUTO;
    }
    return e;
}

} // namespace

std::optional<RolPageInput> ReadRolPageInput(storage::Database& db, int64_t idgos)
{
    std::optional<reg::Taxpayer> taxpayer = reg::ReadTaxpayer(db, idgos);
    if (!taxpayer)
        return std::nullopt;
    RolPageInput in;
    in.taxpayer = std::move(*taxpayer);
    in.soldCalc = assessment::ReadSoldCalc(db, idgos);
    in.datorii = assessment::ReadDatorii(db, idgos);
    in.exemptions = assessment::ReadScVeterani(db, idgos);
    in.debits = assessment::ReadDebits(db, idgos);
    in.receipts = collections::ReadReceipts(db, idgos);
    return in;
}

std::vector<RolEntry> RolEntries(const RolPageInput& in, int year, const QDate& today)
{
    std::vector<RolEntry> out;
    // With this set, receipt penalties are later moved into the credit and every MAJOR shown is
    // zero.
    const bool noPenalties = in.taxpayer.noPenalties();
    const QDate yearStart(year, 1, 1);
    auto add = [&](const QDate& date, int nrcrt, const QString& grupa, int linia, const QString& docjus, int64_t debit,
                   int64_t credit, int64_t sold, int64_t major) {
        out.push_back({date, nrcrt, linia, grupa, Cut(docjus, kDocjusWidth), debit, credit, sold, major});
    };

    // Opening balances of the yearly groups: arrears net of credit, as the balance counts them.
    for (const assessment::SoldCalcRow& s : in.soldCalc) {
        // The same net arrears go into both DEBIT and SOLD, so the opening line starts the group's
        // balance.
        const int64_t opening = collections::GroupArrears(s.DATORI, s.DEPOZI);
        add(yearStart, base::GroupIndex(s.GRUPA), Upper(s.GRUPA), 1, text::OpeningBalance(), opening, 0, opening,
            noPenalties ? 0 : s.MAJORI);
    }

    std::array<int64_t, 5> exemption = ExemptionsOf(in.exemptions);

    // The debt rows summed per group, date, number and document.
    struct Sum {
        int64_t ts2 = 0, treduc = 0, tres = 0;
    };
    using Key = std::tuple<QString, QDate, int64_t, QString>;
    // Rows sharing group, date, number and document are merged into one line with their amounts
    // summed.
    std::map<Key, Sum> sums;
    for (const assessment::DatoriiRow& d : in.datorii) {
        Sum& s = sums[Key{d.GRUPA, d.DINDATA, d.NR, d.DOCJUS}];
        s.ts2 += d.SUMA2;
        s.treduc += d.REDUC;
        s.tres += d.RESTINI;
    }
    bool finesSeen = false;
    for (const auto& [key, s] : sums) {
        const auto& [grupa, date, nr, docjus] = key;
        const QString g = Upper(grupa);
        const int k = base::GroupIndex(g);
        const QString doc = docjus.trimmed().isEmpty() ? text::YearDebit(year) : docjus;
        if (g == text::Fines())
            finesSeen = true;
        if (k <= 4) {
            add(date, k, g, 2, doc, s.ts2 + exemption[size_t(k)], 0, s.ts2 + exemption[size_t(k)], 0);
            if (exemption[size_t(k)] > 0) {
                add(date, k, g, 3, text::Exemption(), -exemption[size_t(k)], 0, 0, 0);
                // Zeroing it also keeps the later loop for groups without any debt row from adding
                // the exemption a second time.
                exemption[size_t(k)] = 0; // shown once, on the group's first debit
            }
            continue;
        }
        // A negative sum is shown as a credit under a "BS" document. For example, -50 gives debit
        // 0, credit 50 and SOLD -50.
        if (s.ts2 != 0) {
            const bool reduction = s.ts2 < 0;
            add(date, k, g, 2, DocumentText(reduction ? text::DischargeDocument() : text::DebitDocument(), nr, date),
                reduction ? 0 : s.ts2, reduction ? -s.ts2 : 0, s.ts2, 0);
        }
        if (s.treduc > 0)
            add(date, k, g, 2, DocumentText(text::DischargeDocument(), nr, date), -s.treduc, 0, -s.treduc, 0);
        if (s.tres != 0)
            add(date, k, g, 1, text::LevyArrears(), s.tres, 0, s.tres, 0);
    }

    // Fines always have a block.
    if (!finesSeen)
        add(today, 5, text::Fines(), 1, text::OpeningBalance(), 0, 0, 0, 0);

    // Exemptions of yearly groups without any debt row.
    for (int k = 1; k <= 4; ++k) {
        if (exemption[size_t(k)] <= 0)
            continue;
        // Both lines net to a zero balance: for example, exemption 100 gives a debit of 100
        // followed by -100.
        const QString g = Upper(collections::YearlyTaxGroups()[k - 1]);
        add(yearStart, k, g, 2, text::YearDebit(year), exemption[size_t(k)], 0, exemption[size_t(k)], 0);
        add(yearStart, k, g, 3, text::Exemption(), -exemption[size_t(k)], 0, 0, 0);
    }

    // Debits and reductions of Debit.dbf, by group and date.
    std::vector<const assessment::DebitRow*> debits;
    for (const assessment::DebitRow& d : in.debits)
        debits.push_back(&d);
    std::stable_sort(debits.begin(), debits.end(), [](const auto* a, const auto* b) {
        return std::tie(a->GRUPA, a->DINDATA) < std::tie(b->GRUPA, b->DINDATA);
    });
    for (const assessment::DebitRow* d : debits) {
        // A negative SUMAINI only changes the label to "BS "; the amount stays in the debit column
        // as a negative number.
        const QString kind = d->SUMAINI < 0 ? text::DischargeDocument() : text::DebitDocument();
        add(d->DINDATA, base::GroupIndex(d->GRUPA), Upper(d->GRUPA), 3, DocumentText(kind, d->NR, d->DINDATA),
            d->SUMAINI, 0, 0, 0);
    }

    // Payment documents; a cancelled one has nothing left in it.
    int linia = 4;
    for (const collections::StoredReceiptRow& c : in.receipts) {
        if (c.TOTAL == 0)
            continue;
        // For example, RESTANTA 100, DEPOZIT 0, CURENT 50 and REDUCERE 10 give a credit of 140.
        int64_t credit = c.RESTANTA + c.DEPOZIT + c.CURENT - c.REDUCERE;
        const int64_t penalties = c.MAJOR + c.MAJOREST;
        int64_t major = penalties;
        if (noPenalties) {
            credit += penalties;
            major = 0;
        }
        // Only the "Impozit…" groups show their reduction, as a negative debit. With the numbers
        // above that is debit -10 and credit 140, which lowers the balance by 150.
        const bool discount =
            c.REDUCERE > 0 && c.GRUPA.trimmed().startsWith(QLatin1String("Impozit"), Qt::CaseInsensitive);
        add(c.DATAI, base::GroupIndex(c.GRUPA), Upper(c.GRUPA), linia++,
            DocumentText(PaymentLabel(c.TIP) + QString(), c.NR, c.DATAI), discount ? -c.REDUCERE : 0, credit, 0, major);
    }
    return out;
}

std::vector<RolLine> RolLines(std::vector<RolEntry> entries, int year)
{
    // The stable sort keeps the add order among entries with equal group, kind and date.
    std::stable_sort(entries.begin(), entries.end(), [](const RolEntry& a, const RolEntry& b) {
        return std::tie(a.NRCRT, a.GRUPA, a.LINIA, a.DINDATA) < std::tie(b.NRCRT, b.GRUPA, b.LINIA, b.DINDATA);
    });

    std::vector<RolLine> lines;
    bool inGroup = false;
    QString group;
    // `e` is the next line kind the current group expects; D, C, S and M are the amounts the next
    // put() writes.
    int nrcrt = 5;
    int e = 1;
    int64_t D = 0, C = 0, S = 0, M = 0;
    auto put = [&](int linia, const QDate& date, const QString& docjus) {
        lines.push_back({nrcrt, group, linia, date, docjus, D, C, S, M});
    };
    // The single-space DOCJUS makes RolLine::spacer() true.
    auto spacer = [&](int linia) { lines.push_back({nrcrt, group, linia, {}, QStringLiteral(" "), 0, 0, 0, 0}); };
    // Fines have no debit-of-the-year line.
    auto skipFinesDebit = [&] {
        if (group == text::Fines() && e == 2)
            e = 3;
    };

    for (const RolEntry& r : entries) {
        // On a group change the previous group is closed with one spacer, or with three for fines
        // and for the yearly groups (nrcrt < 5).
        if (!inGroup || r.GRUPA != group) {
            if (inGroup) {
                spacer(e);
                if (group == text::Fines() || nrcrt < 5) {
                    spacer(e + 1);
                    spacer(e + 2);
                }
            }
            D = C = S = M = 0;
            inGroup = true;
            group = r.GRUPA;
            nrcrt = r.NRCRT;
            e = 1;
        }
        skipFinesDebit();
        // A group whose first entry is not an opening line gets a zero opening line, dated like
        // that entry.
        if (e == 1 && r.LINIA > 1) {
            D = C = S = M = 0;
            put(1, r.DINDATA, text::OpeningBalance());
            e = 2;
            skipFinesDebit();
        }
        // The synthetic debit line keeps S, so it carries the opening balance forward.
        if (e == 2 && r.LINIA > 2) {
            D = C = M = 0;
            put(2, r.DINDATA, text::YearDebit(year));
            e = 3;
        }
        // An opening entry starts the balance from its own SOLD rather than adding to S.
        if (e == 1) {
            D = r.DEBIT;
            C = 0;
            S = r.SOLD;
            M = r.MAJOR;
            put(1, r.DINDATA, r.DOCJUS);
            e = 2;
        } else if (e == 2) {
            // A debit line; a reduction of a levy written as a credit keeps its credit in the balance.
            D = r.DEBIT;
            C = r.CREDIT;
            S += D - C;
            M = 0;
            put(2, r.DINDATA, r.DOCJUS);
            e = 3;
        } else {
            D = r.DEBIT;
            C = r.CREDIT;
            M = r.MAJOR;
            S += D - C;
            put(e, r.DINDATA, r.DOCJUS);
            ++e;
        }
    }
    return lines;
}

RolPage BuildRolPage(const RolPageInput& in, const QString& rol, const QString& village, int year, const QDate& today)
{
    RolPage page;
    page.idgos = in.taxpayer.idgos;
    page.yearText = text::YearHeading(year);
    page.rol = rol;
    page.rolText = text::RolHeading(rol);
    page.localityText = text::LocalityHeading(village);
    page.name = in.taxpayer.numep;
    page.address = base::FormatAddress(in.taxpayer.strada, in.taxpayer.adresa);
    page.cnpText = text::CnpHeading(in.taxpayer.cnp);
    // Only rows with a positive quantity and no document text are listed, each ending with "; ".
    for (const assessment::DatoriiRow& d : in.datorii) {
        if (d.CANT > base::Decimal() && d.DOCJUS.trimmed().isEmpty())
            page.assets += d.DENUM.trimmed() + QStringLiteral(" = ") + d.CANT.toQString() + QLatin1Char(' ') +
                           d.UM.trimmed() + QStringLiteral("; ");
    }
    page.lines = RolLines(RolEntries(in, year, today), year);
    return page;
}

std::optional<RolPage> ReadRolPage(storage::Database& db, int64_t idgos, int year, const QDate& today)
{
    std::optional<RolPageInput> in = ReadRolPageInput(db, idgos);
    if (!in)
        return std::nullopt;
    // The heading takes the role number and village from the taxpayer's own row.
    return BuildRolPage(*in, in->taxpayer.rol, in->taxpayer.satul, year, today);
}

QStringList RolLineColumns()
{
    return {QStringLiteral("GRUPA"), QStringLiteral("LINIA"),  QStringLiteral("DINDATA"), QStringLiteral("DOCJUS"),
            QStringLiteral("DEBIT"), QStringLiteral("CREDIT"), QStringLiteral("SOLD"),    QStringLiteral("MAJOR")};
}

QStringList RolLineCells(const RolLine& l)
{
    // A spacer keeps its group and line number but leaves the date, text and amount cells empty.
    if (l.spacer())
        return {l.GRUPA, QString::number(l.LINIA), {}, {}, {}, {}, {}, {}};
    return {l.GRUPA,
            QString::number(l.LINIA),
            base::FormatDate(l.DINDATA),
            l.DOCJUS,
            QString::number(l.DEBIT),
            QString::number(l.CREDIT),
            QString::number(l.SOLD),
            QString::number(l.MAJOR)};
}

} // namespace lirma::registers
