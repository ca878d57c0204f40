// The vehicle records: the dialog's checks, the day numbers stored, the list order, who may change
// them, and the two reports read back from their PDFs.
#include "register/vehicle_fixture.h"

#include "core/activity_log.h"
#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "platform/base/dates.h"
#include "platform/office/pdf_conversion.h"
#include "register/vehicle_kinds.h"
#include "register/vehicle_texts.h"
#include "register/vehicles.h"
#include "support/command_output.h"
#include "support/pdf_text.h"

#include <QDir>
#include <QFile>

using namespace lirma;
using reg::VehicleField;
using reg::VehicleInput;

namespace {

// The same day the fixture sets on the session, so ValidateVehicle and the records code see the
// same today.
const QDate kToday(2024, 6, 15);

// Starts from the dialog defaults for kToday and sets only the type position and the capacity as
// typed; type 1 is stored as VehicleTypes()[0], as AddModifyRemoveKeepDayNumbersAndOrder reads
// back.
VehicleInput car(int type, const char* capacity)
{
    VehicleInput in = reg::DefaultVehicleInput(kToday);
    in.type = type;
    in.capacit = QLatin1String(capacity);
    return in;
}

// The bands the cases show: type 1 takes 0 to 1600, 2 takes 1601 to 2000, 3 takes 2001 to 2600, 4
// starts at 2601 and refuses 3001, 5 refuses 3000 and takes 3001; 13 refuses 69 and takes 70, 14
// the reverse; hybrid 56 follows type 1 and 60 follows type 5.
TEST(VehicleChecks, CapacityAgainstType)
{
    struct Case {
        int type;
        const char* capacity;
        bool accepted;
    };
    // The typed capacity is rounded before the band check: 1600.4 becomes 1600 and stays in type
    // 1, while 1600.5 becomes 1601 and falls into type 2's band.
    const Case cases[] = {
        {1, "0", true},       {1, "1600", true},    {1, "1600.4", true}, // stored 1600
        {1, "1600.5", false},                                              // stored 1601
        {2, "0", false},      {2, "1601", true},    {2, "2000", true},   {2, "2001", false},
        {3, "2001", true},    {3, "2600", true},    {3, "2601", false},  {4, "2601", true},
        {4, "3001", false},   {5, "3000", false},   {5, "3001", true},   {13, "69", false},
        {13, "70", true},     {14, "69", true},     {14, "70", false},   {56, "1600", true},
        {56, "1601", false},  {60, "3000", false},  {60, "3001", true},  {6, "0", true},
        {11, "99999", true},
    };
    for (const Case& c : cases) {
        VehicleInput in = car(c.type, c.capacity);
        const auto p = reg::ValidateVehicle(in, kToday);
        EXPECT_EQ(!p, c.accepted) << "type " << c.type << " capacity " << c.capacity;
        // A capacity out of band is reported on the type field, not the capacity field, with the
        // wrong-type message.
        if (p) {
            EXPECT_EQ(p->field, VehicleField::TipAuto);
            EXPECT_EQ(p->message, reg::text::WrongVehicleType());
        }
    }
    // Type 0 means no type chosen and gets its own message instead of a band check.
    VehicleInput none = car(0, "0");
    const auto p = reg::ValidateVehicle(none, kToday);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->message, reg::text::NoVehicleType());
}

// Rules the cases show: entry and acquisition may not be after today, acquisition may not follow
// entry, and when removed, removal may not precede entry or be after today and the sale may not
// precede entry; equal days pass.
TEST(VehicleChecks, DatesAsWholeDays)
{
    struct Case {
        const char* what;
        std::function<void(VehicleInput&)> change;
        std::optional<VehicleField> refused;
    };
    // Ten days back, 05.06.2024, leaves room for dates on both sides of it that are still not in
    // the future.
    const QDate before = kToday.addDays(-10);
    const Case cases[] = {
        {"entry tomorrow", [&](VehicleInput& in) { in.dataIn = kToday.addDays(1); }, VehicleField::DataIn},
        {"acquired tomorrow", [&](VehicleInput& in) { in.dataDob = kToday.addDays(1); }, VehicleField::DataDob},
        {"acquired after entry",
         [&](VehicleInput& in) {
             in.dataIn = before;
             in.dataDob = before.addDays(1);
         },
         VehicleField::DataDob},
        {"acquired on the entry day",
         [&](VehicleInput& in) { in.dataIn = in.dataDob = before; },
         std::nullopt},
        {"removed before entry",
         [&](VehicleInput& in) {
             in.removed = true;
             in.dataIn = in.dataDob = before;
             in.dataOut = before.addDays(-1);
         },
         VehicleField::DataOut},
        {"removed tomorrow",
         [&](VehicleInput& in) {
             in.removed = true;
             in.dataOut = kToday.addDays(1);
         },
         VehicleField::DataOut},
        {"sold before entry",
         [&](VehicleInput& in) {
             in.removed = true;
             in.dataIn = in.dataDob = in.dataOut = before;
             in.dataInstr = before.addDays(-1);
         },
         VehicleField::DataInstr},
        {"sold and removed on the entry day",
         [&](VehicleInput& in) {
             in.removed = true;
             in.dataIn = in.dataDob = in.dataOut = in.dataInstr = before;
         },
         std::nullopt},
        {"removal dates ignored while unticked",
         [&](VehicleInput& in) { in.dataOut = in.dataInstr = kToday.addDays(5); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        // Type 1 with 1390 passes the capacity check, so only the date change made by the case
        // decides the outcome.
        VehicleInput in = car(1, "1390");
        c.change(in);
        const auto p = reg::ValidateVehicle(in, kToday);
        // ASSERT stops the case when a refusal is missing or unexpected, so *c.refused below is
        // only read when it holds a field.
        ASSERT_EQ(p.has_value(), c.refused.has_value()) << c.what;
        if (p) {
            // Each date refusal names the field of the offending date and carries the same
            // wrong-date message.
            EXPECT_EQ(p->field, *c.refused) << c.what;
            EXPECT_EQ(p->message, reg::text::WrongDate()) << c.what;
        }
    }
}

// Capacity and tonnage are rounded half away from zero when the record is built: 1499.5 gives
// 1500, 1499.4999 gives 1499, 0.5 gives 1, 7.25 gives 7, and an empty field gives 0.
TEST(VehicleChecks, TextsCleanedAndQuantitiesRoundedHalfAway)
{
    struct Case {
        const char* typed;
        int64_t stored;
    };
    // Capacity of a tractor (not checked against its type) and tonnage.
    const Case cases[] = {{"1499.5", 1500}, {"1499.4999", 1499}, {"0.5", 1}, {"12", 12}, {"", 0}, {"7.25", 7}};
    for (const Case& c : cases) {
        // With type 11 every typed value here passes validation, so only the rounding is under
        // test.
        VehicleInput in = car(11, c.typed);
        in.tonaj = QLatin1String(c.typed);
        ASSERT_FALSE(reg::ValidateVehicle(in, kToday)) << c.typed;
        const reg::Vehicle v = reg::VehicleFromInput(in, 1, 2);
        EXPECT_EQ(v.capacit, c.stored) << c.typed;
        EXPECT_EQ(v.tonaj, c.stored) << c.typed;
    }
    // Text that is not a number is refused on the capacity field itself rather than on the type
    // field.
    VehicleInput in = car(1, "abc");
    auto p = reg::ValidateVehicle(in, kToday);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->field, VehicleField::Capacit);

    in = car(1, "1200");
    in.nrDos = QStringLiteral("  d   12 ");
    in.marca = QStringLiteral(" dacia  logan");
    in.serie = QStringLiteral("uu1 x");
    in.combus.clear();
    // ValidateVehicle cleans the input in place: outer spaces go, inner runs of spaces shrink to
    // one, letters become capitals, and an empty fuel becomes "-".
    ASSERT_FALSE(reg::ValidateVehicle(in, kToday));
    EXPECT_EQ(in.nrDos, QStringLiteral("D 12"));
    EXPECT_EQ(in.marca, QStringLiteral("DACIA LOGAN"));
    EXPECT_EQ(in.serie, QStringLiteral("UU1 X"));
    EXPECT_EQ(in.combus, QStringLiteral("-"));
}

class VehicleRecords : public test::VehicleFixture {};

TEST_F(VehicleRecords, AddModifyRemoveKeepDayNumbersAndOrder)
{
    reg::Vehicles vehicles(*session);
    // An older car, then a newer one, then a removed one.
    auto add = [&](const char* dos, QDate in, bool removed) {
        VehicleInput v = car(1, "1390");
        v.nrDos = QLatin1String(dos);
        v.dataIn = v.dataDob = in;
        v.combus = QStringLiteral("BENZINA");
        v.pvInNr = QStringLiteral("41");
        if (removed) {
            v.removed = true;
            v.pvOutNr = QStringLiteral("9");
            v.dataOut = v.dataInstr = v.certRadD = in.addDays(30);
            v.numeNou = QStringLiteral("ionescu dan");
        }
        int64_t id = 0;
        // The new record's id comes back through the last argument.
        EXPECT_EQ(vehicles.Add(owner, v, nullptr, &id), reg::Vehicles::Outcome::Done);
        return id;
    };
    // Added out of date order, so the listing order checked below cannot come from insertion
    // order.
    const int64_t old = add("A1", QDate(2020, 3, 2), false);
    const int64_t gone = add("A3", QDate(2024, 1, 5), true);
    const int64_t fresh = add("A2", QDate(2023, 11, 20), false);

    const auto stored = reg::ReadVehicle(session->database(), gone);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->dataIn, 45296); // 05.01.2024: 01.01.2024 is 45292
    // Removal 30 days after entry: 45296 + 30 = 45326, which reads back as 04.02.2024.
    EXPECT_EQ(stored->dataOut, 45326);
    EXPECT_EQ(stored->pvOutNr, 9);
    // The new owner's name typed as "ionescu dan" is stored in capitals.
    EXPECT_EQ(stored->numeNou, QStringLiteral("IONESCU DAN"));
    EXPECT_TRUE(stored->removed());
    const auto kept = reg::ReadVehicle(session->database(), old);
    ASSERT_TRUE(kept);
    // A vehicle still held stores 0 in every removal date column, and DayText shows 0 as "-".
    EXPECT_EQ(kept->dataOut, 0);
    EXPECT_EQ(kept->dataInstr, 0);
    EXPECT_EQ(kept->certRadD, 0);
    EXPECT_EQ(reg::DayText(kept->dataOut), QStringLiteral("-"));
    EXPECT_EQ(reg::DayText(kept->dataIn), QStringLiteral("02.03.2020"));

    auto order = [&] {
        std::vector<int64_t> ids;
        for (const reg::Vehicle& v : vehicles.List(owner))
            ids.push_back(v.iddeta);
        return ids;
    };
    // Held vehicles come first, newest entry first (20.11.2023 before 02.03.2020), and the removed
    // one last despite its later entry date.
    EXPECT_EQ(order(), (std::vector<int64_t>{fresh, old, gone}));

    // Unticking the removal box takes the vehicle back, with every removal column cleared.
    VehicleInput back = reg::InputFromVehicle(*stored, kToday);
    EXPECT_TRUE(back.removed);
    EXPECT_EQ(back.dataOut, QDate(2024, 2, 4));
    back.removed = false;
    // Saving with the box unticked clears the removal dates, the removal report number and the new
    // owner, while the entry date stays 45296.
    ASSERT_EQ(vehicles.Modify(gone, back), reg::Vehicles::Outcome::Done);
    const auto returned = reg::ReadVehicle(session->database(), gone);
    ASSERT_TRUE(returned);
    EXPECT_FALSE(returned->removed());
    EXPECT_EQ(returned->dataOut, 0);
    EXPECT_EQ(returned->dataInstr, 0);
    EXPECT_EQ(returned->certRadD, 0);
    EXPECT_EQ(returned->pvOutNr, 0);
    EXPECT_TRUE(returned->numeNou.isEmpty());
    EXPECT_EQ(returned->dataIn, 45296);
    // Held again, its entry of 05.01.2024 is the newest, so it now leads the list.
    EXPECT_EQ(order(), (std::vector<int64_t>{gone, fresh, old}));

    // A refused modification writes nothing.
    VehicleInput bad = reg::InputFromVehicle(*returned, kToday);
    bad.type = 2; // 1390 cmc is no type 2
    reg::VehicleProblem problem;
    // The refusal comes back through problem, and the stored type text is still type 1's, so
    // nothing was written.
    EXPECT_EQ(vehicles.Modify(gone, bad, &problem), reg::Vehicles::Outcome::Refused);
    EXPECT_EQ(problem.message, reg::text::WrongVehicleType());
    EXPECT_EQ(reg::ReadVehicle(session->database(), gone)->tipAuto, reg::VehicleTypes()[0]);

    // The role passed here is what the activity log records with the deletion, beside the file
    // number of the removed vehicle.
    ASSERT_EQ(vehicles.Remove(old, QStringLiteral("17")), reg::Vehicles::Outcome::Done);
    EXPECT_FALSE(reg::ReadVehicle(session->database(), old));
    const auto log = session->log().Read(core::LogSource::General);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rol, QStringLiteral("17"));
    EXPECT_EQ(log.back().action, QStringLiteral("Stergere Auto Dosar nr.A1"));
    // Removing an id that no longer exists reports Missing rather than Done.
    EXPECT_EQ(vehicles.Remove(old, QStringLiteral("17")), reg::Vehicles::Outcome::Missing);
}

// Once the rank drops to cashier, every change is refused as NotAllowed and the one stored record
// keeps its capacity of 1200.
TEST_F(VehicleRecords, CashierCannotChangeThem)
{
    reg::Vehicles vehicles(*session);
    VehicleInput in = car(1, "1200");
    int64_t id = 0;
    ASSERT_EQ(vehicles.Add(owner, in, nullptr, &id), reg::Vehicles::Outcome::Done);

    actAs(core::Rank::Cashier);
    EXPECT_FALSE(vehicles.editable());
    // Type 5 with 3500 is a valid input, so the refusals below come from the rank alone.
    VehicleInput other = car(5, "3500");
    EXPECT_EQ(vehicles.Add(owner, other), reg::Vehicles::Outcome::NotAllowed);
    EXPECT_EQ(vehicles.Modify(id, other), reg::Vehicles::Outcome::NotAllowed);
    EXPECT_EQ(vehicles.Remove(id, QStringLiteral("17")), reg::Vehicles::Outcome::NotAllowed);
    const auto list = vehicles.List(owner);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].capacit, 1200);
    // The reports stay open to a cashier.
    EXPECT_FALSE(reg::MakeVehicleReport(*session, list[0], reg::VehicleReport::Entry).isEmpty());
}

TEST_F(VehicleRecords, MissingReportTemplateIsNamed)
{
    reg::Vehicles vehicles(*session);
    VehicleInput in = car(1, "1200");
    int64_t id = 0;
    ASSERT_EQ(vehicles.Add(owner, in, nullptr, &id), reg::Vehicles::Outcome::Done);
    // EnsureTemplates left this template in the data folder, as the successful remove shows;
    // without it the removal report has nothing to fill.
    ASSERT_TRUE(QFile::remove(QDir(folders.data).filePath(QStringLiteral("PVAutoOut.rtf"))));
    EXPECT_TRUE(reg::MakeVehicleReport(*session, *reg::ReadVehicle(session->database(), id), reg::VehicleReport::Removal)
                    .isEmpty());
    // Exactly one message is shown, and it names the missing file.
    ASSERT_EQ(scripted.messageTexts().size(), 1);
    EXPECT_TRUE(scripted.messageTexts()[0].contains(QStringLiteral("PVAutoOut.rtf"))) << scripted.messageTexts()[0].toStdString();
}

// Admin values for the institution, then a vehicle with every field filled; both reports are
// converted to PDF and their text is searched for each value.
TEST_F(VehicleRecords, ReportsCarryEveryValue)
{
    namespace an = core::admin_names;
    core::AdminValues& admin = session->admin();
    admin.setText(QString::fromLatin1(an::PrimariaLab), QStringLiteral("Comuna Valea Mare"));
    admin.setText(QString::fromLatin1(an::CUILab), QStringLiteral("4512883"));
    admin.setText(QString::fromLatin1(an::JudetulLab), QStringLiteral("PRAHOVA"));
    admin.setText(QString::fromLatin1(an::LocalitateaLab), QStringLiteral("Valea Mare"));

    reg::Vehicles vehicles(*session);
    // Type 2 with 1896 fits the 1601 to 2000 band, so the add passes validation.
    VehicleInput in = car(2, "1896");
    in.nrDos = QStringLiteral("D-204");
    in.marca = QStringLiteral("SKODA");
    in.combus = QStringLiteral("DIESEL");
    in.anulF = QStringLiteral("2016");
    in.tonaj = QStringLiteral("2");
    in.serie = QStringLiteral("TMBJJ7NE5G0123456");
    in.serieM = QStringLiteral("CRMB778899");
    in.pvInNr = QStringLiteral("318");
    in.dataIn = QDate(2021, 4, 12);
    in.dataDob = QDate(2021, 4, 2);
    in.actD = QStringLiteral("contract vanzare-cumparare");
    in.nrActD = QStringLiteral("77/2021");
    in.removed = true;
    in.pvOutNr = QStringLiteral("412");
    in.dataOut = QDate(2024, 5, 20);
    in.dataInstr = QDate(2024, 5, 10);
    in.actV = QStringLiteral("contract");
    in.nrActV = QStringLiteral("15");
    in.certRad = QStringLiteral("CR 9981");
    in.certRadD = QDate(2024, 5, 18);
    in.numeNou = QStringLiteral("ionescu dan");
    in.judNou = QStringLiteral("BRASOV");
    in.locNou = QStringLiteral("Fagaras");
    in.adrNou = QStringLiteral("str. Campului 3");
    int64_t id = 0;
    ASSERT_EQ(vehicles.Add(owner, in, nullptr, &id), reg::Vehicles::Outcome::Done);
    const reg::Vehicle v = *reg::ReadVehicle(session->database(), id);

    const QString entry = reg::MakeVehicleReport(*session, v, reg::VehicleReport::Entry);
    const QString removal = reg::MakeVehicleReport(*session, v, reg::VehicleReport::Removal);
    ASSERT_FALSE(entry.isEmpty());
    ASSERT_FALSE(removal.isEmpty());
    // Both reports go through one conversion; pdfs keeps the input order, entry first and removal
    // second.
    const office::ConversionResult pdf = office::ConvertToPdf({entry, removal});
    ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();

    // Values printed on both reports: the institution, the fixture's owner with street and number
    // joined as "str.Morii 12", the vehicle's data and the acquisition date 02.04.2021.
    const QString common[] = {QStringLiteral("Comuna Valea Mare"), QStringLiteral("4512883"), QStringLiteral("PRAHOVA"),
                              QStringLiteral("POPESCU ION"), QStringLiteral("VALEA MARE"), QStringLiteral("1800101400017"),
                              QStringLiteral("str.Morii 12"), QStringLiteral("SKODA"), QStringLiteral("DIESEL"),
                              QStringLiteral("TMBJJ7NE5G0123456"), QStringLiteral("CRMB778899"), QStringLiteral("2016"),
                              QStringLiteral("1896"), QStringLiteral("D-204"), QStringLiteral("02.04.2021")};
    const QString entryText = test::Squeezed(test::PdfText(pdf.pdfs[0]));
    const QString removalText = test::Squeezed(test::PdfText(pdf.pdfs[1]));
    // The templates print the institution in capitals.
    for (const QString& value : common) {
        EXPECT_TRUE(entryText.contains(value, Qt::CaseInsensitive)) << "entry: " << value.toStdString();
        EXPECT_TRUE(removalText.contains(value, Qt::CaseInsensitive)) << "removal: " << value.toStdString();
    }
    // Entry report only: its report number, the entry date and the acquisition act with its
    // number, the act text printed in capitals.
    for (const char* value : {"318", "12.04.2021", "CONTRACT VANZARE-CUMPARARE", "77/2021"})
        EXPECT_TRUE(entryText.contains(QLatin1String(value))) << "entry: " << value << "\n" << entryText.toStdString();
    // Removal report only: removal number, removal and sale dates, the sale act, the certificate
    // and its date, and the new owner's details, all in capitals.
    for (const char* value : {"412", "20.05.2024", "10.05.2024", "CONTRACT", "CR 9981", "18.05.2024", "IONESCU DAN",
                              "BRASOV", "FAGARAS", "STR. CAMPULUI 3"})
        EXPECT_TRUE(removalText.contains(QLatin1String(value))) << "removal: " << value << "\n"
                                                                 << removalText.toStdString();
    EXPECT_FALSE(entryText.contains(QLatin1Char('['))) << entryText.toStdString();
    EXPECT_FALSE(removalText.contains(QLatin1Char('['))) << removalText.toStdString();

    // Copies the two PDFs out only when the variable names a folder; the copy results are not
    // checked.
    const QString screens = qEnvironmentVariable("LIRMA_DOC_PDFS");
    if (!screens.isEmpty()) {
        QDir().mkpath(screens);
        QFile::copy(pdf.pdfs[0], QDir(screens).filePath(QStringLiteral("pvautoin.pdf")));
        QFile::copy(pdf.pdfs[1], QDir(screens).filePath(QStringLiteral("pvautoout.pdf")));
    }
}

// The separate command-line program reads the same data folder and prints a tab-separated header
// and one line per vehicle of the taxpayer.
TEST_F(VehicleRecords, CommandLineListsTheRecords)
{
    reg::Vehicles vehicles(*session);
    // A removed vehicle with an early entry and a held one with a later entry, so held-first
    // ordering puts A2 before A1.
    VehicleInput gone = car(1, "1390");
    gone.nrDos = QStringLiteral("A1");
    gone.dataIn = gone.dataDob = QDate(2020, 3, 2);
    gone.removed = true;
    gone.pvOutNr = QStringLiteral("9");
    gone.dataOut = gone.dataInstr = gone.certRadD = QDate(2024, 2, 1);
    ASSERT_EQ(vehicles.Add(owner, gone), reg::Vehicles::Outcome::Done);
    VehicleInput kept = car(12, "600");
    kept.nrDos = QStringLiteral("A2");
    kept.marca = QStringLiteral("HONDA");
    kept.dataIn = kept.dataDob = QDate(2022, 7, 9);
    ASSERT_EQ(vehicles.Add(owner, kept), reg::Vehicles::Outcome::Done);
    // The session is closed before the command-line program opens the same data folder.
    session.reset();

    int status = 0;
    // LIRMA_CLI_PATH must be a string literal, since it is joined at compile time with the quoted
    // pieces around it; each path is wrapped in single quotes for the shell.
    const std::string out = test::CommandOutput("LIRMA_HOME='" + folders.program.toStdString() + "' '" LIRMA_CLI_PATH
                                                "' --data '" + folders.data.toStdString() + "' vehicles --idgos " +
                                                    std::to_string(owner),
                                                &status);
    ASSERT_EQ(status, 0);
    const QStringList lines = QString::fromStdString(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A header line and one line per vehicle, with empty lines dropped by SkipEmptyParts.
    ASSERT_EQ(lines.size(), 3) << out;
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("IDDETA\tNr. Dosar\tData intrarii\tData iesirii\tTip Auto")));
    const QStringList first = lines[1].split(QLatin1Char('\t'));
    const QStringList second = lines[2].split(QLatin1Char('\t'));
    // At least 15 columns in each line, so the indexes up to 14 used below are in range.
    ASSERT_GE(first.size(), 15);
    ASSERT_GE(second.size(), 15);
    EXPECT_EQ(first[1], QStringLiteral("A2")) << "still in the records: first";
    EXPECT_EQ(first[2], QStringLiteral("09.07.2022"));
    // Column 3 is the removal date, "-" for a vehicle still held; column 14 of the removed one
    // holds its removal report number 9.
    EXPECT_EQ(first[3], QStringLiteral("-"));
    // Type 12 prints as its text from the type list, not as its position.
    EXPECT_EQ(first[4], QStringLiteral("Motocicleta"));
    EXPECT_EQ(first[6], QStringLiteral("HONDA"));
    EXPECT_EQ(first[8], QStringLiteral("600"));
    EXPECT_EQ(second[1], QStringLiteral("A1"));
    EXPECT_EQ(second[3], QStringLiteral("01.02.2024"));
    EXPECT_EQ(second[14], QStringLiteral("9"));
}

} // namespace
