/*
 * Reads a stored receipt, folds its rows into one printed line per group, name and classification
 * code, and renders it either as placeholder pairs for an RTF template or as a laid-out report
 * with two copies. PrintReceipt picks the RTF-to-PDF path, a preview or a direct print from the
 * settings; WriteReceiptPdf writes the report to a file. Only documents IsPrintedDocument accepts
 * are printed. A printing failure shows the printer message and leaves the stored document as it
 * was, so it can be printed again from the history.
 */
#include "collections/receipt_print.h"

#include "collections/allocation.h"
#include "collections/amount_words.h"
#include "collections/collections_texts.h"
#include "core/activity_log.h"
#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "db/setting_keys.h"
#include "db/settings.h"
#include "documents/rtf_replace.h"
#include "documents/template_store.h"
#include "platform/base/dates.h"
#include "platform/base/text.h"
#include "platform/storage/storage.h"
#include "platform/interaction/interaction.h"
#include "platform/storage/qt_values.h"

#include <QFile>
#include <QRegularExpression>

#include <set>
#include <stdexcept>
#include <tuple>

namespace lirma::collections {

using storage::TextOf;

namespace {

QString PrintTitle() { return QStringLiteral("Listare chitanta"); }
QString PrinterNotReady()
{
    return QStringLiteral("Imprimanta nu este pregatita sau nu este instalata!\rIntrati la istoric chitante si "
                          "listati din nou!");
}
QString FormReady() { return QStringLiteral("Am format chitanta. O arat!"); }
// Fills unused line slots and whichever of the personal-code and fiscal-code fields does not
// apply.
QString Blank() { return QStringLiteral(" - "); }

// Placeholder of a line slot: stem, copy 1, slot n.
QString slotKey(const char* stem, int n)
{
    // Placeholders are for copy 1 only: slotKey("Cur", 3) gives "[Cur13]".
    return QLatin1Char('[') + QLatin1String(stem) + QLatin1Char('1') + QString::number(n) + QLatin1Char(']');
}

// Field of the paper form: the placeholder without its brackets.
QString fieldOf(const QString& key) { return key.mid(1, key.size() - 2); }

// Whole lei, printed with no separators.
QString amount(int64_t lei) { return QString::number(lei); }

} // namespace

int64_t ReceiptForm::totalCUR() const
{
    // Each total sums every line, including lines beyond the form's slots, so the TOTAL row covers
    // lines that are not printed.
    int64_t s = 0;
    for (const auto& l : lines)
        s += l.CUR1;
    return s;
}
int64_t ReceiptForm::totalRAM() const
{
    int64_t s = 0;
    for (const auto& l : lines)
        s += l.RAM1;
    return s;
}
int64_t ReceiptForm::totalPEN() const
{
    int64_t s = 0;
    for (const auto& l : lines)
        s += l.PEN1;
    return s;
}
int64_t ReceiptForm::totalRED() const
{
    int64_t s = 0;
    for (const auto& l : lines)
        s += l.RED1;
    return s;
}

ReceiptIssuer ReceiptIssuer::From(const core::AdminValues& admin)
{
    using namespace core::admin_names;
    // The admin values are looked up by their label names and trimmed.
    auto text = [&admin](const char* name) { return admin.text(QString::fromLatin1(name)).trimmed(); };
    return {text(JudetulLab), text(PrimariaLab), text(CUILab), text(LocalitateaLab)};
}

bool IsPrintedDocument(const QString& tip, const QString& seria)
{
    // Type "C" is always printed; type "V" only with the card series; every other type is not.
    const QString t = tip.trimmed();
    return t == QLatin1String("C") || (t == QLatin1String("V") && seria.trimmed() == texts::CardSeries());
}

std::optional<ReceiptForm> ReadReceipt(storage::Database& db, int64_t idchit, const QString& table)
{
    // The table is a name, never a value: only a plain identifier is put into the statement.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The table name is spliced into the SQL text, so anything other than a plain identifier is
    // rejected with std::invalid_argument before the query is built.
    if (!plainName.match(table).hasMatch())
        throw std::invalid_argument("not a table name: " + table.toStdString());
    const std::string columns = "TIP, SERIA, NR, DATAI, SATUL, ROL, GRUPA, DENUM, CODCLAS, NUMEP, CNP, STRADA, "
                                "ADRESA, TIPF, PLATNUME, INCANUME, LEGITIMA";
    // Rows are grouped by every header column, so rows differing only in amounts sum together.
    // CUR1 adds CURENT and DEPOZIT and PEN1 adds MAJOREST and MAJOR, each with a missing value
    // counted as 0; the ordering fixes the order of the printed lines.
    const storage::ResultSet rs =
        db.query("SELECT " + columns +
                     ", SUM(RESTANTA) AS RAM1, SUM(COALESCE(CURENT, 0) + COALESCE(DEPOZIT, 0)) AS CUR1, "
                     "SUM(COALESCE(MAJOREST, 0) + COALESCE(MAJOR, 0)) AS PEN1, SUM(REDUCERE) AS RED1 FROM " +
                     table.toStdString() + " WHERE IDCHIT = ? GROUP BY " + columns + " ORDER BY GRUPA, DENUM, CODCLAS",
                 {idchit});
    // No rows for this IDCHIT means no such document.
    if (rs.empty())
        return std::nullopt;
    ReceiptForm f;
    // The header fields come from the first row only; later rows contribute only their line and
    // amounts.
    const auto& first = rs.rows.front();
    auto at = [&rs](const std::vector<storage::Value>& row, const char* name) { return row[size_t(rs.column(name))]; };
    f.TIP = TextOf(at(first, "TIP")).trimmed();
    f.SERIA = TextOf(at(first, "SERIA")).trimmed();
    f.NR = at(first, "NR").toInt();
    f.DATAI = base::ParseIsoDate(TextOf(at(first, "DATAI")).trimmed());
    f.SATUL = TextOf(at(first, "SATUL")).trimmed();
    f.ROL = TextOf(at(first, "ROL")).trimmed();
    f.NUMEP = TextOf(at(first, "NUMEP")).trimmed();
    f.CNP = TextOf(at(first, "CNP")).trimmed();
    f.STRADA = TextOf(at(first, "STRADA")).trimmed();
    f.ADRESA = TextOf(at(first, "ADRESA")).trimmed();
    f.TIPF = TextOf(at(first, "TIPF")).trimmed();
    f.PLATNUME = TextOf(at(first, "PLATNUME")).trimmed();
    f.INCANUME = TextOf(at(first, "INCANUME")).trimmed();
    f.LEGITIMA = TextOf(at(first, "LEGITIMA")).trimmed();
    // Rows that differ in a header column (an edited row) still belong to one printed line per group.
    for (const auto& row : rs.rows) {
        // Example: two rows of one group that differ in PLATNUME come back as two result rows and
        // are added here into a single line.
        ReceiptFormLine line{TextOf(at(row, "GRUPA")).trimmed(), TextOf(at(row, "DENUM")).trimmed(), TextOf(at(row, "CODCLAS")).trimmed()};
        ReceiptFormLine* target = nullptr;
        // Lines are unique by construction, so at most one existing line matches.
        for (auto& l : f.lines)
            if (l.GRUPA == line.GRUPA && l.DENUM == line.DENUM && l.CODCLAS == line.CODCLAS)
                target = &l;
        if (!target) {
            f.lines.push_back(line);
            target = &f.lines.back();
        }
        target->CUR1 += at(row, "CUR1").toInt();
        target->RAM1 += at(row, "RAM1").toInt();
        target->PEN1 += at(row, "PEN1").toInt();
        target->RED1 += at(row, "RED1").toInt();
    }
    return f;
}

std::vector<std::pair<QString, QString>> ReceiptPairs(const ReceiptForm& f, const ReceiptIssuer& issuer)
{
    // A legal person's code goes to the CUI field and the CNP field shows a blank; a natural
    // person gets the reverse.
    const bool pj = f.legalPerson();
    std::vector<std::pair<QString, QString>> out{
        {"[JudC1]", QStringLiteral("Judetul ") + issuer.county},
        {"[LocC1]", issuer.unit},
        {"[CuiC1]", QStringLiteral("Cod inregistrare fiscala (C.U.I.):") + issuer.fiscalCode},
        {"[LocCL1]", issuer.locality.toUpper()},
        {"[SeriaC1]", f.SERIA},
        {"[NrC1]", QString::number(f.NR)},
        {"[TipF1]", pj ? QStringLiteral("PJ") : QStringLiteral("PF")},
        {"[ROLC1]", f.ROL},
        {"[CNPC1]", pj ? Blank() : f.CNP},
        {"[CUI1]", pj ? f.CNP : Blank()},
        {"[NumeT1]", f.NUMEP},
        {"[AdresaT1]", base::FormatAddress(f.STRADA, f.ADRESA)},
        {"[Platitor1]", f.PLATNUME},
    };
    // Every slot from 1 to kReceiptSlots gets a pair, so unused slots in the template show " - "
    // instead of their placeholder; lines past the last slot get no pair at all.
    for (int n = 1; n <= kReceiptSlots; ++n) {
        const bool has = n <= int(f.lines.size());
        // A default line stands in for an empty slot; its values are never printed because `has`
        // is false.
        const ReceiptFormLine l = has ? f.lines[size_t(n - 1)] : ReceiptFormLine{};
        out.emplace_back(slotKey("I", n), has ? l.GRUPA + QStringLiteral(" - ") + l.DENUM : Blank());
        out.emplace_back(slotKey("C", n), has ? l.CODCLAS : Blank());
        out.emplace_back(slotKey("Cur", n), has ? amount(l.CUR1) : Blank());
        out.emplace_back(slotKey("Res", n), has ? amount(l.RAM1) : Blank());
        out.emplace_back(slotKey("Dob", n), has ? amount(l.PEN1) : Blank());
        out.emplace_back(slotKey("Bon", n), has ? amount(l.RED1) : Blank());
        out.emplace_back(slotKey("Tot", n), has ? amount(l.total()) : Blank());
    }
    // The totals use every line (see totalCUR), not only the printed slots.
    out.insert(out.end(), {{"[TCur1]", amount(f.totalCUR())},
                           {"[TRes1]", amount(f.totalRAM())},
                           {"[TDob1]", amount(f.totalPEN())},
                           {"[TBon1]", amount(f.totalRED())},
                           {"[TTot1]", amount(f.total())},
                           {"[DataInc1]", base::FormatDate(f.DATAI)},
                           {"[Leg1]", f.LEGITIMA},
                           {"[IncA1]", f.INCANUME}});
    return out;
}

report::Report ReceiptReport(const ReceiptForm& form, const ReceiptIssuer& issuer)
{
    using namespace report;
    // The report's field names are the pair keys without brackets, plus "Litere" for the amount in
    // words, so the layout below and ReceiptPairs must use the same stems.
    const auto pairs = ReceiptPairs(form, issuer);
    QStringList fields;
    QStringList values;
    for (const auto& [key, value] : pairs) {
        fields << fieldOf(key);
        values << value;
    }
    fields << QStringLiteral("Litere");
    values << AmountInWords(form.total());

    Report r;
    r.title = QStringLiteral("Chitanta %1 %2").arg(form.SERIA).arg(form.NR);
    r.margins = QMarginsF(8, 8, 8, 8);
    r.rows = Rows(fields);
    // Two identical data rows print the detail band twice, one copy after the other.
    r.rows.add(values); // the copy kept by the office
    r.rows.add(values); // the copy handed to the payer

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    auto font = [](double points, bool bold = false, bool italic = false) {
        return Font{QStringLiteral("Liberation Sans"), points, bold, italic};
    };
    Band& b = r.detail;
    // Each copy is 140 high; the cut line at 139.2 sits just above the start of the next copy.
    b.height = 140;

    // Issuer and title.
    b.add(Field({0, 0, 98, 5}, "JudC1", font(9, true)));
    b.add(Field({0, 5, 98, 5.5}, "LocC1", font(10, true)));
    b.add(Field({0, 10.5, 98, 4.5}, "CuiC1", font(8)));
    b.add(Field({0, 15, 98, 4.5}, "LocCL1", font(8, true)));
    b.add(Text({98, 0, 96, 8}, "CHITANTA", font(17, true), centre));
    b.add(Text({98, 8, 96, 5}, "PENTRU CREANTE ALE BUGETELOR LOCALE", font(8.5, true), centre));
    b.add(Text({112, 13.5, 14, 6}, "Seria", font(10), right));
    b.add(Field({127, 13.5, 28, 6}, "SeriaC1", font(11, true), centre));
    b.add(Text({155, 13.5, 8, 6}, "nr.", font(10), right));
    b.add(Field({164, 13.5, 30, 6}, "NrC1", font(11, true), left));
    b.add(Line({127, 19}, {155, 19}, 0.15, Qt::DotLine));
    b.add(Line({164, 19}, {194, 19}, 0.15, Qt::DotLine));

    // Payer.
    b.add(Box({0, 21, 194, 25.5}, 0.3));
    b.add(Box({0, 21, 194, 5}, 0.3, QColor(225, 225, 225)));
    b.add(Text({0, 21, 194, 5}, "ELEMENTE DE IDENTIFICARE A PLATITORULUI", font(8, true), centre));
    b.add(Text({2, 26.5, 25, 5}, "CONTRIBUABIL:", font(7.5)));
    b.add(Field({27, 26.5, 103, 5}, "NumeT1", font(9, true)));
    b.add(Field({27, 31.2, 103, 5}, "AdresaT1", font(8)));
    b.add(Text({2, 36, 25, 5}, "PLATITOR:", font(7.5)));
    b.add(Field({27, 36, 103, 5}, "Platitor1", font(9, true)));
    b.add(Text({131, 26.5, 40, 5}, "NR.DE ROL NOMINAL UNIC", font(7), right));
    b.add(Box({172, 26.8, 21, 4.5}, 0.2));
    b.add(Field({172, 26.8, 21, 4.5}, "ROLC1", font(9, true), centre));
    b.add(Box({178, 36.2, 15, 4.6}, 0.4));
    b.add(Field({178, 36.2, 15, 4.6}, "TipF1", font(10, true), centre));
    b.add(Line({0, 41}, {194, 41}, 0.15));
    b.add(Text({2, 41.2, 33, 5}, "Cod numeric personal", font(7.5)));
    b.add(Field({35, 41.2, 60, 5}, "CNPC1", font(9, true)));
    b.add(Text({98, 41.2, 36, 5}, "Cod unic de inregistrare", font(7.5)));
    b.add(Field({134, 41.2, 58, 5}, "CUI1", font(9, true)));

    // The lines.
    const double head = 48, slot = 5, slotsTop = head + 10, totalTop = slotsTop + kReceiptSlots * slot,
                 tableBottom = totalTop + 5.5;
    // Each amount column is 18 wide (104 to 122 and so on); its fields start at x + 1 and are 16
    // wide, leaving 1 on each side.
    const double xName = 0, xCode = 80, xCur = 104, xRes = 122, xMaj = 140, xBon = 158, xTot = 176, xEnd = 194;
    b.add(Box({0, head, xEnd, tableBottom - head}, 0.3));
    b.add(Box({0, head, xEnd, 10}, 0.0, QColor(235, 235, 235)));
    b.add(Text({xName, head, xCode - xName, 10}, "DENUMIREA CREANTEI", font(8, true), centre));
    b.add(Text({xCode, head + 0.5, xCur - xCode, 4.5}, "CODUL", font(8, true), centre));
    b.add(Text({xCode, head + 5, xCur - xCode, 4.5}, "din clasificatia bugetara", font(5.8), centre));
    b.add(Text({xCur, head, xEnd - xCur, 5}, "SUMELE INCASATE                      - lei -", font(8, true), centre));
    b.add(Line({xCur, head + 5}, {xEnd, head + 5}, 0.2));
    const std::vector<std::pair<double, const char*>> amountColumns{
        {xCur, "Curente"}, {xRes, "Restante"}, {xMaj, "Majorari"}, {xBon, "Bonificatie"}, {xTot, "TOTAL"}};
    for (const auto& [x, caption] : amountColumns)
        b.add(Text({x, head + 5, 18, 5}, caption, font(7.5, true), centre));
    for (double x : {xCode, xCur})
        b.add(Line({x, head}, {x, tableBottom}, 0.3));
    for (double x : {xRes, xMaj, xBon, xTot})
        b.add(Line({x, head + 5}, {x, tableBottom}, 0.2));
    b.add(Line({0, slotsTop}, {xEnd, slotsTop}, 0.3));
    for (int n = 1; n <= kReceiptSlots; ++n) {
        const double y = slotsTop + (n - 1) * slot;
        if (n > 1)
            b.add(Line({0, y}, {xEnd, y}, 0.1));
        // Field names match the pair keys of ReceiptPairs, e.g. slot 2 reads "I12", "C12",
        // "Cur12".
        b.add(Field({xName + 1, y, xCode - xName - 2, slot}, fieldOf(slotKey("I", n)), font(7.5)));
        b.add(Field({xCode, y, xCur - xCode, slot}, fieldOf(slotKey("C", n)), font(8), centre));
        const std::vector<std::pair<double, const char*>> cells{
            {xCur, "Cur"}, {xRes, "Res"}, {xMaj, "Dob"}, {xBon, "Bon"}, {xTot, "Tot"}};
        for (const auto& [x, stem] : cells) {
            const QString key = slotKey(stem, n);
            b.add(Field({x + 1, y, 16, slot}, fieldOf(key), font(8), right));
        }
    }
    b.add(Line({0, totalTop}, {xEnd, totalTop}, 0.3));
    b.add(Text({xName, totalTop, xCode - xName - 2, 5.5}, "T O T A L ", font(9, true), right));
    const std::vector<std::pair<double, const char*>> totals{
        {xCur, "TCur1"}, {xRes, "TRes1"}, {xMaj, "TDob1"}, {xBon, "TBon1"}, {xTot, "TTot1"}};
    for (const auto& [x, field] : totals)
        b.add(Field({x + 1, totalTop, 16, 5.5}, field, font(8.5, true), right));
    b.add(Text({0, tableBottom + 0.5, 30, 5}, "Suma in litere:", font(7.5, false, true)));
    // The words line reads the extra "Litere" value of the current row and appends the currency.
    b.add(Computed(
        {30, tableBottom + 0.5, 164, 5}, [](const Context& c) { return c.value("Litere") + " lei"; },
        font(8, true, true)));

    // Cashier.
    const double cashier = tableBottom + 6.5;
    b.add(Box({0, cashier, 194, 14}, 0.3));
    for (double x : {44.0, 86.0, 150.0})
        b.add(Line({x, cashier}, {x, cashier + 14}, 0.2));
    b.add(Text({1, cashier + 1, 43, 5}, "ELEMENTE DE IDENTIFICARE", font(7, true)));
    b.add(Text({1, cashier + 6, 43, 5}, "A INCASATORULUI  ==>", font(7, true)));
    b.add(Text({45, cashier + 1, 40, 5}, "LEGITIMATIA", font(7), centre));
    b.add(Text({45, cashier + 7, 9, 5}, "NR.:", font(7)));
    b.add(Field({54, cashier + 7, 31, 5}, "Leg1", font(9, true), centre));
    b.add(Text({87, cashier + 1, 62, 5}, "NUMELE SI PRENUMELE", font(7), centre));
    b.add(Field({87, cashier + 7, 62, 5}, "IncA1", font(9, true), centre));
    b.add(Text({151, cashier + 1, 42, 5}, "SEMNATURA,", font(7), centre));
    b.add(Text({0, cashier + 15.5, 30, 5}, "DATA INCASARII :", font(8, true)));
    b.add(Field({30, cashier + 15.5, 40, 5}, "DataInc1", font(9, true)));
    b.add(Text({0, cashier + 21, 194, 4.5},
               "Datele dvs. personale sunt prelucrate conform Regulamentului European UE 679/2016.",
               font(6.5, false, true)));
    // The cut line between the two copies.
    Item cut = Line({0, 139.2}, {194, 139.2}, 0.2, Qt::DashLine);
    // Only the first copy draws the cut line, so it appears once, between the two copies.
    cut.visibleWhen = [](const Context& c) { return c.row == 0; };
    b.add(cut);
    return r;
}

int PrintedLineCount(const std::vector<ReceiptLine>& lines)
{
    // Uses the same trimmed key that ReadReceipt merges on, so it gives the number of lines the
    // stored receipt will print: three lines, two of which share group, name and code, count as 2.
    std::set<std::tuple<QString, QString, QString>> distinct;
    for (const ReceiptLine& l : lines)
        distinct.insert({l.GRUPA.trimmed(), l.DENUM.trimmed(), l.CODCLAS.trimmed()});
    return int(distinct.size());
}

QString TooManyLinesWarning(int lineCount)
{
    // Returns an empty text when the lines fit; the warning starts with a line break so it can be
    // appended to another message.
    if (lineCount <= kReceiptSlots)
        return {};
    return QStringLiteral("\rChitanta are %1 linii, dar formularul are loc doar pentru %2!\r"
                          "Liniile de la a %3-a nu apar pe chitanta listata; totalul le cuprinde pe toate.")
        .arg(lineCount)
        .arg(kReceiptSlots)
        .arg(kReceiptSlots + 1);
}

namespace {

// The RTF receipt turned into a PDF and opened; when the PDF cannot be made the user is told and the
// RTF is opened instead.
ReceiptPrintOutcome PrintAsPdf(const ReceiptPrintContext& c, const std::vector<std::pair<QString, QString>>& pairs)
{
    // An empty name means no temporary file could be had; the checks below then treat the document
    // as not made.
    const QString model = base::NextTempFile(c.folders, QStringLiteral("ModelChit"), QStringLiteral(".rtf"));
    const QString output = base::NextTempFile(c.folders, QStringLiteral("Chitanta"), QStringLiteral(".rtf"));
    documents::TRTFReplace rtf;
    bool made = !model.isEmpty() && !output.isEmpty() &&
                documents::ExtractTemplate(QStringLiteral("Chitanta"), QStringLiteral("MODEL"), model);
    if (made) {
        rtf.setRTFSursa(model);
        rtf.setRTFDest(output);
        made = rtf.BeginDocument();
        // The pairs are added even after a failed BeginDocument, but `made` is already false then
        // and the short-circuit skips WriteBody and EndDocument.
        for (const auto& [key, value] : pairs)
            rtf.AddPair(key, value);
        made = made && rtf.WriteBody() && rtf.EndDocument();
    }
    // The template copy is removed on every path; the output is kept because it is opened below.
    if (!model.isEmpty())
        QFile::remove(model);
    if (!made) {
        ui::ShowMessage(PrintTitle(), PrinterNotReady(), ui::BtnOk, ui::KindEroare);
        return ReceiptPrintOutcome::Failed;
    }
    // Success needs both the PDF conversion and opening it.
    if (rtf.SaveAsPdf() && rtf.OpenDocument())
        return ReceiptPrintOutcome::PdfOpened;
    ui::ShowMessage(PrintTitle(), PrinterNotReady(), ui::BtnOk, ui::KindEroare);
    // SaveAsPdf keeps the RTF as the destination when the conversion failed.
    if (rtf.RTFDest().endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive) && rtf.OpenDocument())
        return ReceiptPrintOutcome::RtfOpened;
    return ReceiptPrintOutcome::Failed;
}

} // namespace

ReceiptPrintOutcome PrintReceipt(const ReceiptPrintContext& c, int64_t idchit)
{
    try {
        const std::optional<ReceiptForm> form = ReadReceipt(c.db, idchit, c.table);
        // A missing document or one that is not a printed kind returns NotPrinted without any
        // message.
        if (!form || !IsPrintedDocument(form->TIP, form->SERIA))
            return ReceiptPrintOutcome::NotPrinted;
        const ReceiptIssuer issuer = ReceiptIssuer::From(c.admin);
        core::TraceFile(c.folders).TraceLine(FormReady());
        // FORMATPDF is read for this user, while PREVIEWL below is read without a user.
        if (c.settings.isOn(db::keys::FORMATPDF, c.user))
            return PrintAsPdf(c, ReceiptPairs(*form, issuer));
        const report::Document document(ReceiptReport(*form, issuer));
        if (c.settings.isOn(db::keys::PREVIEWL))
            return ui::interaction().preview(document.printJob()) ? ReceiptPrintOutcome::Printed
                                                                  : ReceiptPrintOutcome::PreviewClosed;
        // A print that returns false falls through to the printer message and Failed.
        if (ui::interaction().print(document.printJob(), false))
            return ReceiptPrintOutcome::Printed;
    } catch (const ui::UnscriptedQuestion&) {
        // This exception is passed on to the caller unchanged rather than reported as a printer
        // failure.
        throw;
    } catch (const std::exception&) {
        // Reported below: the stored document is untouched and can be printed from the history.
    }
    ui::ShowMessage(PrintTitle(), PrinterNotReady(), ui::BtnOk, ui::KindEroare);
    return ReceiptPrintOutcome::Failed;
}

bool WriteReceiptPdf(storage::Database& db, const core::AdminValues& admin, int64_t idchit, const QString& path,
                     QString* error)
{
    // Uses ReadReceipt's default table; exceptions from it are not caught here, unlike in
    // PrintReceipt.
    const std::optional<ReceiptForm> form = ReadReceipt(db, idchit);
    if (!form || !IsPrintedDocument(form->TIP, form->SERIA)) {
        // `error` may be null; the message then is only lost and the result is still false.
        if (error)
            *error = !form ? QStringLiteral("Nu exista documentul %1").arg(idchit)
                           : QStringLiteral("Documentul %1 nu este o chitanta").arg(idchit);
        return false;
    }
    // No RTF, settings or preview here: the report is written straight to `path`.
    if (!report::Document(ReceiptReport(*form, ReceiptIssuer::From(admin))).writePdf(path)) {
        if (error)
            *error = QStringLiteral("Nu pot scrie %1").arg(path);
        return false;
    }
    return true;
}

ReceiptPrintContext ReceiptPrintContext::Of(core::Session& session)
{
    // The user name is what PrintReceipt passes when reading the per-user FORMATPDF setting.
    return ReceiptPrintContext{session.database(), session.folders(), session.settings(), session.admin(),
                               session.user().name};
}

} // namespace lirma::collections
