/*
 * Builds the tax declarations document in four steps. CheckSelection validates the selection.
 * SelectTaxpayers queries Gospodar with bound parameters. DeclarationLines turns each taxpayer's
 * SoldCalc and Datorii rows into dated lines with their accounts, and MakeDeclarations fills one
 * copy of an RTF template per taxpayer who owes something. Statement numbers start at firstNumber
 * and advance only for statements actually written. LevyDeadlineMonths reads the SalubTermen
 * setting that dates the levy lines, and rewrites it when it is invalid.
 */
#include "certificates/declarations.h"

#include "certificates/declaration_texts.h"

#include "assessment/classification_codes.h"
#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "db/settings.h"
#include "documents/rtf_replace.h"
#include "platform/base/dates.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/interaction/interaction.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lirma::certificates {

std::optional<QString> CheckSelection(const DeclarationSelection& s)
{
    // A toRol of 0 means no upper limit, so the order is checked only when toRol is set: from 10
    // to 5 is refused, while from 10 to 0 is accepted.
    if (s.toRol > 0 && s.toRol < s.fromRol)
        return text::WrongInterval();
    if (s.firstNumber <= 0)
        return text::WrongNumber();
    return std::nullopt;
}

std::vector<reg::Taxpayer> SelectTaxpayers(storage::Database& db, const DeclarationSelection& s)
{
    // The person type is always a filter; the other filters are added only when set, each value
    // pushed in the same order as its "?".
    std::string sql = std::string("SELECT ") + reg::kTaxpayerListColumns + reg::kTaxpayerDetailColumns +
                      " FROM Gospodar WHERE TIP = ?";
    storage::Params p{s.personType.toStdString()};
    if (!s.village.isEmpty()) {
        sql += " AND SATUL = ?";
        p.push_back(s.village.toStdString());
    }
    if (s.idgos > 0) {
        sql += " AND IDGOS = ?";
        p.push_back(s.idgos);
    }
    if (s.fromRol > 0) {
        // ROL is compared as a number through CAST, so ROL "9" sorts and filters below "10", the
        // reverse of a text comparison.
        sql += " AND CAST(ROL AS FLOAT) >= ?";
        p.push_back(s.fromRol);
    }
    if (s.toRol > 0) {
        sql += " AND CAST(ROL AS FLOAT) <= ?";
        p.push_back(s.toRol);
    }
    // IDGOS last gives a fixed order between taxpayers with the same address or the same ROL.
    sql += s.byAddress ? " ORDER BY SATUL, STRADA, ADRESA, IDGOS" : " ORDER BY CAST(ROL AS FLOAT), IDGOS";
    std::vector<reg::Taxpayer> out;
    for (const auto& row : db.query(sql, p).rows)
        out.push_back(reg::TaxpayerFromRow(row));
    return out;
}

std::vector<DeclarationLine> DeclarationLines(storage::Database& db, const std::vector<assessment::SoldCalcRow>& soldCalc,
                                              const std::vector<assessment::DatoriiRow>& datorii, bool naturalPerson,
                                              int fiscalYear, int months)
{
    // A group without a budget code gets "-", so the account cell of the statement is never empty.
    auto account = [&](const QString& group) {
        const QString code = assessment::BudgetCode(db, group, naturalPerson).trimmed();
        return code.isEmpty() ? QStringLiteral("-") : code;
    };
    // Sorts a copy by base::GroupIndex; stable_sort keeps the incoming order among groups with
    // equal index.
    std::vector<assessment::SoldCalcRow> groups = soldCalc;
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        return base::GroupIndex(a.GRUPA) < base::GroupIndex(b.GRUPA);
    });
    const QString first = base::FormatDate(base::FirstTermDate(fiscalYear));
    const QString second = QStringLiteral("30.09.%1").arg(fiscalYear);
    std::vector<DeclarationLine> out;
    for (const assessment::SoldCalcRow& g : groups) {
        if (g.SUMA <= 0)
            continue;
        // Above 50 the amount is split: 101 gives 51 due at the first term and 50 due on 30.09.
        // Exactly 50 or less stays one line at the first term.
        if (g.SUMA > 50) {
            const int64_t half = (g.SUMA + 1) / 2; // the first instalment takes the odd leu
            out.push_back({g.GRUPA + text::FirstInstalment(), half, first, account(g.GRUPA)});
            out.push_back({g.GRUPA + text::SecondInstalment(), g.SUMA - half, second, account(g.GRUPA)});
        } else {
            out.push_back({g.GRUPA, g.SUMA, first, account(g.GRUPA)});
        }
    }
    // Only debts dated inside the fiscal year with a positive SUMA2 become lines; an invalid date
    // is skipped, not counted as before the year.
    const QDate yearStart(fiscalYear, 1, 1);
    for (const assessment::DatoriiRow& d : datorii) {
        if (!d.DINDATA.isValid() || d.DINDATA < yearStart || d.SUMA2 <= 0)
            continue;
        // "Impozit" is matched with its case, while "AMEN" is matched in any case.
        if (d.GRUPA.startsWith(QLatin1String("Impozit")) || d.GRUPA.toUpper().startsWith(QLatin1String("AMEN")))
            continue;
        // The levy deadline is DINDATA moved by the months: 15.03 with 1 month gives 15.04. A
        // months value of 0 prints "-".
        const QString deadline = months == 0 ? QStringLiteral("-") : base::FormatDate(d.DINDATA.addMonths(months));
        out.push_back({d.GRUPA, d.SUMA2, deadline, account(d.GRUPA)});
    }
    return out;
}

int LevyDeadlineMonths(core::Session& session)
{
    db::Settings& settings = session.settings();
    // A missing, non-numeric or negative setting is overwritten with "1", so later calls read 1
    // without rewriting.
    const auto n = db::parseWhole(settings.read(db::keys::SalubTermen));
    if (!n || *n < 0) {
        settings.write(db::keys::SalubTermen, QStringLiteral("1"));
        return 1;
    }
    return int(*n);
}

int64_t LargestExemption(const reg::Taxpayer& t)
{
    // Takes the largest of the five exemption fields; a result below 1, negatives included, prints
    // as 0.
    const int64_t m = std::max({t.scclad, t.sccc, t.scti, t.scte, t.scauto});
    return m >= 1 ? m : 0;
}

std::optional<DeclarationsResult> MakeDeclarations(core::Session& session, const DeclarationSelection& s)
{
    if (auto p = CheckSelection(s)) {
        ui::ShowMessage(text::DeclarationsCaption(), *p, ui::BtnOk, ui::KindEroare);
        return std::nullopt;
    }
    storage::Database& db = session.database();
    const std::vector<reg::Taxpayer> taxpayers = SelectTaxpayers(db, s);
    if (taxpayers.empty()) {
        ui::ShowMessage(text::DeclarationsCaption(), text::NoRol(), ui::BtnOk, ui::KindAtentie);
        return std::nullopt;
    }
    // Only "FIZICA" selects the natural person template and budget codes; any other type uses the
    // legal person template.
    const bool natural = s.personType == QLatin1String("FIZICA");
    const QString templateName = natural ? QStringLiteral("DeclImpPF.rtf") : QStringLiteral("DeclImpPJ.rtf");
    const QString source = QDir(session.folders().data).filePath(templateName);
    if (!QFileInfo::exists(source)) {
        ui::ShowMessage(text::DeclarationsCaption(),
                        QStringLiteral("\rFisierul \\DATA\\") + templateName +
                            QStringLiteral(" nu exista!\rActualizati programul!"),
                        ui::BtnOk, ui::KindEroare);
        return std::nullopt;
    }
    // Statements go to a new temporary file named from "DeclImp"; if BeginDocument fails this
    // function returns nullopt without a message of its own.
    documents::TRTFReplace rtf;
    rtf.setRTFSursa(source);
    rtf.setRTFDest(base::NextTempFile(session.folders(), QStringLiteral("DeclImp"), QStringLiteral(".rtf")));
    if (!rtf.BeginDocument())
        return std::nullopt;

    const int year = session.fiscalYear();
    const int months = LevyDeadlineMonths(session);
    namespace an = core::admin_names;
    const core::AdminValues& admin = session.admin();
    ui::Progress& progress = ui::interaction().progress();
    progress.setText(text::Making());
    progress.setMaximum(int(taxpayers.size()));
    progress.Begin();

    DeclarationsResult result;
    // Number of the current statement: it advances only before the second and later statements, so
    // skipped taxpayers use no number. firstNumber 5 with three statements gives 5, 6, 7 and
    // lastNumber 7.
    int64_t act = s.firstNumber;
    int done = 0;
    for (const reg::Taxpayer& t : taxpayers) {
        // The progress position is set only on every 20th taxpayer, not on each one.
        if (++done % 20 == 0)
            progress.setPosition(done);
        const std::vector<DeclarationLine> lines = DeclarationLines(
            db, assessment::ReadSoldCalc(db, t.idgos), assessment::ReadDatorii(db, t.idgos), natural, year, months);
        int64_t total = 0;
        for (const DeclarationLine& l : lines)
            total += l.amount;
        // Nothing due: no statement, no number, no page.
        if (total < 1)
            continue;
        // The break goes before a statement, so the file never ends with an empty page.
        if (result.statements > 0) {
            rtf.PageBreak();
            ++act;
        }
        // All placeholders are set again for each taxpayer before WriteBody writes that taxpayer's
        // copy of the template body.
        rtf.AddPair(QStringLiteral("[ANUL]"), QString::number(year));
        rtf.AddPair(QStringLiteral("[COMUNA]"), admin.text(QString::fromLatin1(an::PrimariaLab)));
        rtf.AddPair(QStringLiteral("[CUI]"), admin.text(QString::fromLatin1(an::CUILab)));
        rtf.AddPair(QStringLiteral("[ADRESAP]"), admin.text(QString::fromLatin1(an::LocalitateaLab)));
        rtf.AddPair(QStringLiteral("[DATA]"), base::FormatDate(session.today()));
        rtf.AddPair(QStringLiteral("[NRACT]"), QString::number(act));
        rtf.AddPair(QStringLiteral("[NUMEP]"), t.numep);
        rtf.AddPair(QStringLiteral("[CNP]"), t.cnp);
        rtf.AddPair(QStringLiteral("[JUDET]"), admin.text(QString::fromLatin1(an::JudetulLab)));
        rtf.AddPair(QStringLiteral("[SATUL]"), t.satul);
        rtf.AddPair(QStringLiteral("[ROL]"), t.rol);
        rtf.AddPair(QStringLiteral("[ADRESA]"), base::FormatAddress(t.strada, t.adresa));
        rtf.AddPair(QStringLiteral("[CONTABIL]"), admin.text(QString::fromLatin1(an::ContabilLab)));
        rtf.AddPair(QStringLiteral("[SCUT]"), QString::number(LargestExemption(t)));
        // Lines fill slots [CAT1], [S1], [T1], [C1] onward in order; every slot up to 50 that has
        // no line is set to "-".
        int n = 1;
        for (const DeclarationLine& l : lines) {
            rtf.AddPair(QStringLiteral("[CAT%1]").arg(n), l.label);
            rtf.AddPair(QStringLiteral("[S%1]").arg(n), QString::number(l.amount));
            rtf.AddPair(QStringLiteral("[T%1]").arg(n), l.deadline);
            rtf.AddPair(QStringLiteral("[C%1]").arg(n), l.account);
            ++n;
        }
        for (; n <= 50; ++n)
            for (const char* k : {"[CAT%1]", "[S%1]", "[T%1]", "[C%1]"})
                rtf.AddPair(QString::fromLatin1(k).arg(n), QStringLiteral("-"));
        rtf.AddPair(QStringLiteral("[TOT]"), QString::number(total));
        rtf.WriteBody();
        ++result.statements;
        result.lastNumber = act;
    }
    progress.End();
    // The document is closed before the count is checked, so a run where every taxpayer owed
    // nothing still ends the file and then reports NoRol.
    if (!rtf.EndDocument())
        return std::nullopt;
    if (result.statements == 0) {
        ui::ShowMessage(text::DeclarationsCaption(), text::NoRol(), ui::BtnOk, ui::KindAtentie);
        return std::nullopt;
    }
    result.document = rtf.RTFDest();
    return result;
}

} // namespace lirma::certificates
