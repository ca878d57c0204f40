/*
 * Turns the vehicle dialog's typed values into stored AutoDet rows and back, and fills the entry
 * and removal report templates. InputFromVehicle seeds the dialog from a stored row over today's
 * defaults. ValidateVehicle checks the input and cleans it in place, stopping at the first
 * problem, and VehicleFromInput then converts the cleaned input into a row. Vehicles::Add and
 * Modify validate before they write inside a transaction, Remove logs and then deletes, and all
 * three refuse a cashier first. MakeVehicleReport fills a template with a stored vehicle and its
 * taxpayer and writes the result to a temporary file.
 */
#include "register/vehicles.h"

#include "register/taxpayer_row.h"
#include "register/vehicle_kinds.h"
#include "register/vehicle_texts.h"

#include "core/activity_log.h"
#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "db/counters.h"
#include "db/settings.h"
#include "documents/rtf_replace.h"
#include "platform/base/dates.h"
#include "platform/base/decimal.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/interaction/interaction.h"

#include <QDir>
#include <QFileInfo>

namespace lirma::reg {

namespace {

// Spaces are cleaned before the cut, so `width` limits the cleaned text and not the typed one.
QString cleanUpper(const QString& t, int width) { return base::CleanSpaces(t).toUpper().left(width); }
QString clean(const QString& t, int width) { return base::CleanSpaces(t).left(width); }

// A typed quantity with at most four decimals; empty text is 0.
std::optional<base::Decimal> quantity(const QString& typed)
{
    // Surrounding whitespace is ignored, and a blank field counts as zero rather than as an error.
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return base::Decimal();
    // A text that Decimal::parse rejects, or a negative value, gives nullopt, which the caller
    // reports as a wrong number.
    auto d = base::Decimal::parse(t);
    if (!d || d->isNegative())
        return std::nullopt;
    return d;
}

// A typed whole number of at most `digits` digits; empty text is 0.
std::optional<int64_t> whole(const QString& typed, int digits)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return 0;
    // Length is checked before the digit scan, so with `digits` 4 a typed "20245" fails even
    // though it is all digits. A sign such as "+5" fails the scan.
    if (t.size() > digits)
        return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    // Leading zeros are dropped here: "0042" gives 42, which ValidateVehicle writes back as "42".
    return t.toLongLong();
}

// The capacity rule of a type: nullopt when the type's capacity is not checked.
bool capacityFits(int type, int64_t cmc)
{
    // Types 1 to 5 split engine capacity into consecutive bands. For example, 1800 cmc fits only
    // type 2, so choosing type 1 for it is refused. Type 56 reuses the lowest band and type 60 the
    // band above 3000. Types 13 and 14 split at 69 cmc, and every other type accepts any capacity.
    switch (type) {
    case 1:
    case 56:
        return cmc <= 1600;
    case 2:
        return cmc >= 1601 && cmc <= 2000;
    case 3:
        return cmc >= 2001 && cmc <= 2600;
    case 4:
        return cmc >= 2601 && cmc <= 3000;
    case 5:
        return cmc >= 3001;
    case 13:
        return cmc > 69;
    case 14:
        return cmc <= 69;
    case 60:
        return cmc > 3000;
    default:
        return true;
    }
}

// An invalid date is stored as day 0, which is below kFirstDay and so reads back as no date.
int64_t dayOf(const QDate& d) { return d.isValid() ? base::DayNumber(d) : 0; }
QDate dateOf(int64_t day, const QDate& otherwise)
{
    // Day numbers below kFirstDay mean no date and fall back to `otherwise`, which the callers
    // pass as today.
    return day >= kFirstDay ? base::DateFromDayNumber(day) : otherwise;
}

} // namespace

VehicleInput DefaultVehicleInput(const QDate& today)
{
    // All five dialog dates start at today, and every other field keeps the defaults of
    // VehicleInput.
    VehicleInput in;
    in.dataIn = in.dataDob = in.dataOut = in.dataInstr = in.certRadD = today;
    return in;
}

VehicleInput InputFromVehicle(const Vehicle& v, const QDate& today)
{
    VehicleInput in = DefaultVehicleInput(today);
    in.nrDos = v.nrDos;
    in.type = VehicleTypePosition(v.tipAuto);
    in.marca = v.marca;
    // A fuel missing from the dialog's list is shown as none chosen, and ValidateVehicle then
    // stores it as NoFuel().
    in.combus = VehicleFuels().contains(v.combus) ? v.combus : QString();
    // Numbers go back to text so that the dialog and ValidateVehicle see them as typed; 0 shows as
    // "0".
    in.anulF = QString::number(v.anulF);
    in.capacit = QString::number(v.capacit);
    in.tonaj = QString::number(v.tonaj);
    in.serie = v.serie;
    in.serieM = v.serieM;
    in.obs = v.obs;
    // A zero record number shows as an empty field, which whole() reads back as 0.
    in.pvInNr = v.pvInNr ? QString::number(v.pvInNr) : QString();
    in.dataIn = dateOf(v.dataIn, today);
    in.dataDob = dateOf(v.dataDob, today);
    in.actD = v.actD;
    in.nrActD = v.nrActD;
    // Removal fields are copied only for a removed vehicle (DataOut above kRemovedAfter).
    // Otherwise they keep today's dates and empty texts.
    if (v.removed()) {
        in.removed = true;
        in.pvOutNr = v.pvOutNr ? QString::number(v.pvOutNr) : QString();
        in.dataOut = dateOf(v.dataOut, today);
        in.dataInstr = dateOf(v.dataInstr, today);
        in.actV = v.actV;
        in.nrActV = v.nrActV;
        in.certRad = v.certRad;
        in.certRadD = dateOf(v.certRadD, today);
        in.numeNou = v.numeNou;
        in.judNou = v.judNou;
        in.locNou = v.locNou;
        in.adrNou = v.adrNou;
    }
    return in;
}

std::optional<VehicleProblem> ValidateVehicle(VehicleInput& in, const QDate& today)
{
    using F = VehicleField;
    // Checks run in the dialog's order and stop at the first failure. Fields cleaned before that
    // failure stay changed in `in`, even though nothing is stored.
    auto problem = [](F field, const QString& message) { return VehicleProblem{field, message}; };

    // 1. Capacity and tonnage with four decimals, stored rounded; the year whole.
    const auto capacit = quantity(in.capacit);
    // Rounding comes before the limit, so 999999.4 passes as 999999, while 999999.5 rounds to
    // 1000000 and is refused.
    if (!capacit || capacit->roundHalfAway() > 999999)
        return problem(F::Capacit, text::WrongNumber());
    const auto tonaj = quantity(in.tonaj);
    if (!tonaj || tonaj->roundHalfAway() > 999999)
        return problem(F::Tonaj, text::WrongNumber());
    const auto anulF = whole(in.anulF, 4);
    if (!anulF)
        return problem(F::AnulF, text::WrongNumber());
    // The rounded whole numbers are written back, so a typed "1598.6" becomes "1599". This stored
    // form is what VehicleFromInput later parses.
    in.capacit = QString::number(capacit->roundHalfAway());
    in.tonaj = QString::number(tonaj->roundHalfAway());
    in.anulF = QString::number(*anulF);

    // 2, 3. The type, and the capacity it allows (checked on the capacity as stored).
    if (in.type < 1 || in.type > kVehicleTypeCount)
        return problem(F::TipAuto, text::NoVehicleType());
    // The rounded capacity decides the band: 1600.4 rounds to 1600 and fits type 1, while 1600.5
    // rounds to 1601 and needs type 2.
    if (!capacityFits(in.type, capacit->roundHalfAway()))
        return problem(F::TipAuto, text::WrongVehicleType());

    // 4. Texts; no fuel is "-".
    in.nrDos = cleanUpper(in.nrDos, 18);
    in.serie = cleanUpper(in.serie, 24);
    in.serieM = cleanUpper(in.serieM, 24);
    in.obs = clean(in.obs, 100);
    in.marca = cleanUpper(in.marca, 18);
    // An empty or unknown fuel is replaced rather than refused.
    if (in.combus.isEmpty() || !VehicleFuels().contains(in.combus))
        in.combus = NoFuel();

    // 5. Entry and acquisition, compared as whole days.
    if (!in.dataIn.isValid() || in.dataIn > today)
        return problem(F::DataIn, text::WrongDate());
    // Acquisition may not come after entry: a dataDob on the entry day is accepted, and one day
    // later is refused.
    if (!in.dataDob.isValid() || in.dataDob > today || in.dataDob > in.dataIn)
        return problem(F::DataDob, text::WrongDate());

    // 6.
    in.actD = cleanUpper(in.actD, 60);
    in.nrActD = cleanUpper(in.nrActD, 40);

    // 7. Removal.
    if (in.removed) {
        // Removal dates are checked only when the box is ticked. Exit and instrument dates may
        // equal the entry date, but may not precede it or pass today. The certificate date only
        // has to be valid.
        if (!in.dataOut.isValid() || in.dataOut > today || in.dataOut < in.dataIn)
            return problem(F::DataOut, text::WrongDate());
        if (!in.dataInstr.isValid() || in.dataInstr > today || in.dataInstr < in.dataIn)
            return problem(F::DataInstr, text::WrongDate());
        if (!in.certRadD.isValid())
            return problem(F::CertRadD, text::WrongDate());
    }

    // 8.
    in.actV = cleanUpper(in.actV, 60);
    // The sale and new-owner texts are cleaned even when removal is unticked; VehicleFromInput
    // leaves them out of the row in that case.
    in.nrActV = cleanUpper(in.nrActV, 40);
    in.certRad = cleanUpper(in.certRad, 40);
    in.numeNou = cleanUpper(in.numeNou, 80);
    in.judNou = cleanUpper(in.judNou, 24);
    in.locNou = cleanUpper(in.locNou, 40);
    in.adrNou = cleanUpper(in.adrNou, 80);
    // Up to ten digits are allowed. A blank number becomes "0", which the row stores as 0 and
    // InputFromVehicle shows as blank again.
    const auto pvIn = whole(in.pvInNr, 10);
    if (!pvIn)
        return problem(F::PVInNr, text::WrongNumber());
    in.pvInNr = QString::number(*pvIn);
    // The exit record number is checked only for a removed vehicle, so a bad value in an unticked
    // section does not block saving.
    if (in.removed) {
        const auto pvOut = whole(in.pvOutNr, 10);
        if (!pvOut)
            return problem(F::PVOutNr, text::WrongNumber());
        in.pvOutNr = QString::number(*pvOut);
    }
    return std::nullopt;
}

Vehicle VehicleFromInput(const VehicleInput& in, int64_t idgos, int64_t iddeta)
{
    // Expects input that has passed ValidateVehicle, so the numeric texts are plain whole numbers;
    // toLongLong gives 0 for a text it cannot read.
    Vehicle v;
    v.idgos = idgos;
    v.iddeta = iddeta;
    v.nrDos = in.nrDos;
    // Positions start at 1 while VehicleTypes() is indexed from 0. A position out of range stores
    // an empty type text.
    v.tipAuto = in.type >= 1 && in.type <= kVehicleTypeCount ? VehicleTypes()[in.type - 1] : QString();
    v.marca = in.marca;
    v.combus = in.combus;
    v.anulF = in.anulF.toLongLong();
    // The validated text is parsed again; a text that does not parse stores 0.
    v.capacit = quantity(in.capacit).value_or(base::Decimal()).roundHalfAway();
    v.tonaj = quantity(in.tonaj).value_or(base::Decimal()).roundHalfAway();
    v.serie = in.serie;
    v.serieM = in.serieM;
    v.obs = in.obs;
    v.pvInNr = in.pvInNr.toLongLong();
    v.dataIn = dayOf(in.dataIn);
    v.dataDob = dayOf(in.dataDob);
    v.actD = in.actD;
    v.nrActD = in.nrActD;
    // Without the removal box every removal field keeps its Vehicle default, so dataOut stays 0
    // and the row reads as owned again.
    if (in.removed) {
        v.pvOutNr = in.pvOutNr.toLongLong();
        v.dataOut = dayOf(in.dataOut);
        v.dataInstr = dayOf(in.dataInstr);
        v.actV = in.actV;
        v.nrActV = in.nrActV;
        v.certRad = in.certRad;
        v.certRadD = dayOf(in.certRadD);
        v.numeNou = in.numeNou;
        v.judNou = in.judNou;
        v.locNou = in.locNou;
        v.adrNou = in.adrNou;
    }
    return v;
}

QString DayText(int64_t day)
{
    // Example: day 101 shows as a formatted date, while day 100 or day 0 shows as "-".
    return day >= kFirstDay ? base::FormatDate(base::DateFromDayNumber(day)) : QStringLiteral("-");
}

Vehicles::Vehicles(core::Session& session) : session_(session) {}

// Only the user's cashier flag is consulted; Add, Modify and Remove test it before touching
// anything.
bool Vehicles::editable() const { return !session_.user().isCashier(); }

std::vector<Vehicle> Vehicles::List(int64_t idgos) { return ReadVehicles(session_.database(), idgos); }

Vehicles::Outcome Vehicles::Add(int64_t idgos, VehicleInput& input, VehicleProblem* problem, int64_t* iddeta)
{
    if (!editable())
        return Outcome::NotAllowed;
    // Validation runs before the transaction opens, so a refused input writes nothing but leaves
    // `input` partly cleaned.
    if (auto p = ValidateVehicle(input, session_.today())) {
        if (problem)
            *problem = *p;
        return Outcome::Refused;
    }
    storage::Database& db = session_.database();
    storage::Transaction tx(db);
    // The new IDDETA is drawn after the transaction opens and before the insert. The caller
    // receives it only after the commit.
    const int64_t id = session_.counters().NextId(db::keys::IDDETA).toLongLong();
    InsertVehicle(db, VehicleFromInput(input, idgos, id));
    tx.commit();
    if (iddeta)
        *iddeta = id;
    return Outcome::Done;
}

Vehicles::Outcome Vehicles::Modify(int64_t iddeta, VehicleInput& input, VehicleProblem* problem)
{
    if (!editable())
        return Outcome::NotAllowed;
    if (auto p = ValidateVehicle(input, session_.today())) {
        if (problem)
            *problem = *p;
        return Outcome::Refused;
    }
    storage::Database& db = session_.database();
    storage::Transaction tx(db);
    // The stored row supplies the owner, so Modify keeps the vehicle's IDGOS rather than taking
    // one from the caller.
    const std::optional<Vehicle> stored = ReadVehicle(db, iddeta);
    if (!stored)
        return Outcome::Missing;
    // A false from UpdateVehicle is reported the same way as a failed read.
    if (!UpdateVehicle(db, VehicleFromInput(input, stored->idgos, iddeta)))
        return Outcome::Missing;
    tx.commit();
    return Outcome::Done;
}

Vehicles::Outcome Vehicles::Remove(int64_t iddeta, const QString& rol)
{
    if (!editable())
        return Outcome::NotAllowed;
    storage::Database& db = session_.database();
    // The vehicle is read first so that the log entry can name its NrDos. An unknown id logs
    // nothing.
    const std::optional<Vehicle> stored = ReadVehicle(db, iddeta);
    if (!stored)
        return Outcome::Missing;
    storage::Transaction tx(db);
    // Inside the transaction: the log's row and the deletion land together.
    session_.log().LogAction(rol, text::DeleteVehicleLog() + stored->nrDos);
    const bool deleted = DeleteVehicle(db, iddeta);
    tx.commit();
    // A delete that touched no row still commits the log entry, but the outcome is Missing.
    return deleted ? Outcome::Done : Outcome::Missing;
}

QString VehicleReportTemplate(VehicleReport kind)
{
    // Any kind other than Entry selects the removal template.
    return kind == VehicleReport::Entry ? QStringLiteral("PVAutoIn.rtf") : QStringLiteral("PVAutoOut.rtf");
}

QString MakeVehicleReport(core::Session& session, const Vehicle& v, VehicleReport kind)
{
    const bool entry = kind == VehicleReport::Entry;
    const QString file = VehicleReportTemplate(kind);
    // The template is looked up in the session's data folder; a missing file is shown to the user,
    // and the result is "".
    const QString source = QDir(session.folders().data).filePath(file);
    if (!QFileInfo::exists(source)) {
        ui::ShowMessage(text::ReportTitle(), text::MissingTemplate(file), ui::BtnOk, ui::KindEroare);
        return {};
    }
    documents::TRTFReplace rtf;
    rtf.setRTFSursa(source);
    // Each report goes to a new temporary file named after its kind.
    rtf.setRTFDest(base::NextTempFile(session.folders(), entry ? QStringLiteral("PVAutoIn") : QStringLiteral("PVAutoOut"),
                                      QStringLiteral(".rtf")));
    // Any failing step of the RTF writer returns "" without a message; only a missing template is
    // told to the user.
    if (!rtf.BeginDocument())
        return {};

    namespace an = core::admin_names;
    const core::AdminValues& admin = session.admin();
    // Placeholders are paired with values before WriteBody runs. The administration's values come
    // from the session's admin settings.
    rtf.AddPair(QStringLiteral("[UAT]"), admin.text(QString::fromLatin1(an::PrimariaLab)));
    rtf.AddPair(QStringLiteral("[CUI]"), admin.text(QString::fromLatin1(an::CUILab)));
    rtf.AddPair(QStringLiteral("[JUDET]"), admin.text(QString::fromLatin1(an::JudetulLab)));
    rtf.AddPair(QStringLiteral("[LOCALITATEA]"), admin.text(QString::fromLatin1(an::LocalitateaLab)));
    // Number and date depend on the kind: the entry report uses PVInNr and DataIn, and the removal
    // report uses PVOutNr and DataOut.
    rtf.AddPair(QStringLiteral("[NR]"), QString::number(entry ? v.pvInNr : v.pvOutNr));
    rtf.AddPair(QStringLiteral("[DATA]"), DayText(entry ? v.dataIn : v.dataOut));
    // A taxpayer that is no longer stored leaves the owner placeholders empty instead of failing
    // the report.
    const Taxpayer owner = ReadTaxpayer(session.database(), v.idgos).value_or(Taxpayer{});
    rtf.AddPair(QStringLiteral("[NUMEP]"), owner.numep);
    rtf.AddPair(QStringLiteral("[SATUL]"), owner.satul);
    rtf.AddPair(QStringLiteral("[CNP]"), owner.cnp);
    rtf.AddPair(QStringLiteral("[ROL]"), owner.rol);
    rtf.AddPair(QStringLiteral("[ADRESA]"), base::FormatAddress(owner.strada, owner.adresa));
    rtf.AddPair(QStringLiteral("[MARCA]"), v.marca);
    rtf.AddPair(QStringLiteral("[COMBUS]"), v.combus);
    rtf.AddPair(QStringLiteral("[SERIE]"), v.serie);
    rtf.AddPair(QStringLiteral("[SERIEM]"), v.serieM);
    rtf.AddPair(QStringLiteral("[ANULF]"), QString::number(v.anulF));
    rtf.AddPair(QStringLiteral("[CAPACIT]"), QString::number(v.capacit));
    rtf.AddPair(QStringLiteral("[TONAJ]"), QString::number(v.tonaj));
    rtf.AddPair(QStringLiteral("[NRDOS]"), v.nrDos);
    rtf.AddPair(QStringLiteral("[DATADOB]"), DayText(v.dataDob));
    // Only the entry report gets the acquisition deed. The removal report gets the instrument
    // date, sale deed, certificate and new owner instead.
    if (entry) {
        rtf.AddPair(QStringLiteral("[ACTD]"), v.actD);
        rtf.AddPair(QStringLiteral("[NRACTD]"), v.nrActD);
    } else {
        rtf.AddPair(QStringLiteral("[DATAINSTR]"), DayText(v.dataInstr));
        rtf.AddPair(QStringLiteral("[ACTV]"), v.actV);
        rtf.AddPair(QStringLiteral("[NRACTV]"), v.nrActV);
        rtf.AddPair(QStringLiteral("[CERTRAD]"), v.certRad);
        rtf.AddPair(QStringLiteral("[CERTRADD]"), DayText(v.certRadD));
        rtf.AddPair(QStringLiteral("[NUMENOU]"), v.numeNou);
        rtf.AddPair(QStringLiteral("[JUDNOU]"), v.judNou);
        rtf.AddPair(QStringLiteral("[LOCNOU]"), v.locNou);
        rtf.AddPair(QStringLiteral("[ADRNOU]"), v.adrNou);
    }
    // The returned path is the destination set above, and it is returned only when both writing
    // steps succeed.
    if (!rtf.WriteBody() || !rtf.EndDocument())
        return {};
    return rtf.RTFDest();
}

} // namespace lirma::reg
