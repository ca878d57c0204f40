// A session on a fresh data folder with a worked natural person and a worked legal person: their
// assets (land, a building, vehicles, unregistered vehicles), their yearly taxes, a levy and a debit,
// the administration's data, and an agricultural register folder beside it.
#pragma once

#include "assessment/debt_rows.h"
#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "db/catalog.h"
#include "db/counters.h"
#include "db/settings.h"
#include "documents/template_store.h"
#include "platform/base/dates.h"
#include "platform/storage/qt_values.h"
#include "platform/ui/scripted_interaction.h"
#include "register/asset_pages.h"
#include "register/taxpayer_register.h"
#include "register/vehicle_kinds.h"
#include "register/vehicle_row.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace lirma::test {

class CertificateFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All data lives under a temporary directory that is removed with the fixture.
        ASSERT_TRUE(dir.isValid());
        folders = base::Folders::ForProgram(dir.path());
        ASSERT_TRUE(folders.createMissing());
        {
            // The database and counters are opened in their own block only to create the tables,
            // and they are closed before the Session opens the same folder. New rows take their
            // IDCOD values from the counters.
            storage::Database db(folders.data.toStdString());
            db::Counters counters(db::settingsPathIn(folders.data));
            db::CreateMissingTables(db, {}, [&] { return counters.NextId(db::keys::IDCOD).toLongLong(); });
        }
        ASSERT_TRUE(documents::EnsureTemplates(folders).ok());
        // Fixing today at 15 June 2024 ties every year-dependent result to 2024, not to the
        // machine's clock.
        session = std::make_unique<core::Session>(folders, true);
        session->setToday(QDate(2024, 6, 15));
        session->setUser({QStringLiteral("ANA"), {}, core::Rank::Operator, {}});
        namespace an = core::admin_names;
        core::AdminValues& admin = session->admin();
        // Each value is set by its field name. A value that is refused fails the setup, and the
        // failure reports that name.
        const std::pair<const char*, const char*> values[] = {
            {an::PrimariaLab, "Comuna Valea Mare"}, {an::LocalitateaLab, "Valea Mare"}, {an::CUILab, "4512883"},
            {an::JudetulLab, "PRAHOVA"},            {an::PrimarLab, "Ion Vasile"},     {an::ContabilLab, "Elena Dobre"},
            {"TIZ1", "A"}, {"TIR1", "I"}, {"TIZ2", "B"}, {"TIR2", "II"}, {"TEZ1", "A"}, {"TER1", "I"},
            {"TEZ3", "C"}, {"TER3", "II"}};
        for (const auto& [name, value] : values)
            ASSERT_TRUE(admin.setText(QString::fromLatin1(name), QString::fromLatin1(value))) << name;

        storage::Database& db = session->database();
        // Three classification groups receive their two codes each, written directly over the rows
        // the table creation made.
        db.exec("UPDATE CODCL SET CODCLF = '07020101', CODCLJ = '07020102' WHERE GRUPA = 'Impozit pe cladiri'");
        db.exec("UPDATE CODCL SET CODCLF = '07020201', CODCLJ = '07020201' WHERE GRUPA = 'Impozit pe teren intravilan'");
        db.exec("UPDATE CODCL SET CODCLF = '36020501', CODCLJ = '36020502' WHERE GRUPA = 'Salubritate'");

        // person and company hold the ids of the two taxpayers, which the tests pass as IDGOS.
        person = addTaxpayer("VALEA MARE", "17", "POPESCU MARIA", "2800101400011", "FIZICA", "Morii", "12");
        company = addTaxpayer("VALEA MARE", "240", "AGRO SERV SRL", "14399840", "JURIDICA", "Garii", "3");
    }
    void TearDown() override { session.reset(); }

    // Adds the taxpayer through the register with five fields set to "0", then inserts a zero row
    // in every page table for the new id, so each asset page already has a row to update.
    int64_t addTaxpayer(const char* village, const char* role, const char* name, const char* code, const char* type,
                        const char* street, const char* number)
    {
        reg::TaxpayerRegister taxpayers(session->database(), session->counters());
        reg::TaxpayerInput in;
        in.village = QLatin1String(village);
        in.role = QLatin1String(role);
        in.name = QLatin1String(name);
        in.code = QLatin1String(code);
        in.street = QLatin1String(street);
        in.address = QLatin1String(number);
        in.persons = QStringLiteral("1");
        in.type = QLatin1String(type);
        in.noPenalty = QStringLiteral("DA");
        in.scclad = in.sccc = in.scti = in.scauto = in.scte = QStringLiteral("0");
        const int64_t id = taxpayers.Add(in);
        for (const QString& t : reg::PageTables())
            reg::InsertZeroRow(session->database(), t, id);
        return id;
    }

    // The table and column names are pasted into the SQL text, while the value is parsed as a
    // decimal and bound as a double. For example, "12.5" is stored as 12.5 in the taxpayer's row.
    void setPage(const char* table, int64_t idgos, const char* column, const char* value)
    {
        session->database().exec(std::string("UPDATE ") + table + " SET " + column + " = ? WHERE IDGOS = ?",
                                 {base::Decimal::parse(std::string_view(value))->toDouble(), idgos});
    }

    // Adds a yearly tax row of type A. REST equals SUMA and DATORI equals DATOR, so the row starts
    // with nothing paid.
    void addYearly(int64_t idgos, const char* group, int64_t suma, int64_t dator)
    {
        assessment::SoldCalcRow r;
        r.IDRES = session->counters().NextId(db::keys::IDRES).toLongLong();
        r.IDGOS = idgos;
        r.GRUPA = QLatin1String(group);
        r.SUMA = r.REST = suma;
        r.DATOR = r.DATORI = dator;
        r.TIP = QStringLiteral("A");
        session->database().exec(assessment::InsertSoldCalcSql(), assessment::SoldCalcValues(r));
    }

    // Adds a levy row of type M that starts on the given date, with the group also used as its
    // name and SUMA2 equal to SUMA.
    void addLevy(int64_t idgos, const char* group, int64_t suma, const QDate& from)
    {
        assessment::DatoriiRow r;
        r.IDDAT = session->counters().NextId(db::keys::IDDAT).toLongLong();
        r.IDGOS = idgos;
        r.DINDATA = from;
        r.GRUPA = r.DENUM = QLatin1String(group);
        r.SUMA = r.SUMA2 = suma;
        r.TIP = QStringLiteral("M");
        session->database().exec(assessment::InsertDatoriiSql(), assessment::DatoriiValues(r));
    }

    // Adds a fine under document PV number 55, dated 2 April 2024 with a deadline of 2 May 2024.
    // SUMAC starts equal to SUMAINI.
    void addDebit(int64_t idgos, const char* group, int64_t suma)
    {
        assessment::DebitRow r;
        r.IDDEB = session->counters().NextId(db::keys::IDDEB).toLongLong();
        r.IDGOS = idgos;
        r.GRUPA = QLatin1String(group);
        r.DOCJUS = QStringLiteral("PV");
        r.NR = 55;
        r.CATEG = QStringLiteral("Amenda");
        r.DENUM = QStringLiteral("Amenda contraventionala");
        r.DINDATA = QDate(2024, 4, 2);
        r.PENDATA = QDate(2024, 5, 2);
        r.SUMAINI = r.SUMAC = suma;
        session->database().exec(assessment::InsertDebitSql(), assessment::DebitValues(r));
    }

    // A residential brick house and a shed (still owned) and a house sold last year.
    void addBuilding(int64_t idgos, int64_t id, const char* tipc, int destination, const char* area, int year,
                     int material, const char* address, const QDate& out)
    {
        // The given id is stored as both IDCLAD and IDMANUAL. The out date goes to DATAOUT, while
        // DATAVANZ stays at 1900-01-01.
        session->database().exec(
            "INSERT INTO Pag2 (IDGOS, IDCLAD, ADRESA, IDMANUAL, MIXTA, APT8, TIPC, ACTAGR, DATAEVAL, VALOAREN, "
            "DESTINATIE, ZONA, RANG, SUPRAFD, ANUL, CODMAT, CUUTIL, VALOAREJR, DATADOB, DATAIN, OBSIN, DATAVANZ, "
            "DATAOUT, OBSOUT) VALUES (?, ?, ?, ?, '', 'NU', ?, 'NU', '2000-01-01', 0, ?, 'A', 1, ?, ?, ?, 'DA', 0, "
            "'2010-05-01', '2010-05-01', '', '1900-01-01', ?, '')",
            {idgos, id, address, id, tipc, int64_t(destination), base::Decimal::parse(std::string_view(area))->toDouble(),
             int64_t(year), int64_t(material), storage::DateValue(out)});
    }

    // type is counted from 1 into VehicleTypes. nrDos is "D" followed by the new IDDETA. Every
    // vehicle enters on 1 March 2019, and a removed one leaves on 1 September 2023.
    int64_t addVehicle(int64_t idgos, int type, const char* make, const char* fuel, int64_t year, int64_t cmc,
                       const char* chassis, bool removed)
    {
        reg::Vehicle v;
        v.idgos = idgos;
        v.iddeta = session->counters().NextId(db::keys::IDDETA).toLongLong();
        v.nrDos = QStringLiteral("D%1").arg(v.iddeta);
        v.tipAuto = reg::VehicleTypes()[type - 1];
        v.marca = QLatin1String(make);
        v.combus = QLatin1String(fuel);
        v.anulF = year;
        v.capacit = cmc;
        v.serie = QLatin1String(chassis);
        v.dataIn = v.dataDob = base::DayNumber(QDate(2019, 3, 1));
        if (removed)
            v.dataOut = base::DayNumber(QDate(2023, 9, 1));
        reg::InsertVehicle(session->database(), v);
        return v.iddeta;
    }

    // An agricultural register folder with households (village, role, parcels of the fiscal year).
    struct RegisterParcel {
        // The household the parcel belongs to, matching an IDID in Identificare.
        int64_t idid;
        const char* tarla;
        const char* nrTarla;
        const char* nrParc;
        const char* nrCad;
        const char* bloc;
        int categ;
        double supIn, supEx; // square metres
    };
    // Builds a separate database in the RA folder under the temporary directory and returns its
    // path.
    QString makeAgriculturalRegister(const std::vector<std::tuple<int64_t, const char*, const char*>>& households,
                                     const std::vector<RegisterParcel>& parcels)
    {
        const QString folder = dir.filePath(QStringLiteral("RA"));
        QDir().mkpath(folder);
        storage::Database ra(folder.toStdString());
        using storage::FieldDef;
        ra.createTable("Identificare", {FieldDef::Decimal("IDID", 10, 0), FieldDef::Decimal("IDVOL", 10, 0),
                                        FieldDef::Char("ROL", 9), FieldDef::Char("ANULAT", 2)});
        ra.createTable("Volume", {FieldDef::Decimal("IDVOL", 10, 0), FieldDef::Char("LOCALIT", 40),
                                  FieldDef::Decimal("TIPRA", 2, 0)});
        ra.createTable("Cap2B", {FieldDef::Decimal("IDID", 10, 0), FieldDef::Decimal("ANUL", 4, 0),
                                 FieldDef::Decimal("RAND", 4, 0), FieldDef::Char("TARLA", 30),
                                 FieldDef::Char("NRTARLA", 10), FieldDef::Char("NRPARC", 10),
                                 FieldDef::Char("NRCAD", 20), FieldDef::Char("BLOCF", 10),
                                 FieldDef::Decimal("CATEG", 2, 0), FieldDef::Decimal("SUPIN", 12, 4),
                                 FieldDef::Decimal("SUPEX", 12, 4)});
        for (const auto& [idid, village, role] : households) {
            // Each household gets its own volume with id idid × 10, which links Identificare to
            // Volume. Household 3, for example, gets volume 30.
            ra.exec("INSERT INTO Volume (IDVOL, LOCALIT, TIPRA) VALUES (?, ?, 1)", {idid * 10, village});
            ra.exec("INSERT INTO Identificare (IDID, IDVOL, ROL, ANULAT) VALUES (?, ?, ?, 'NU')", {idid, idid * 10, role});
        }
        // Every parcel is written for year 2024, with RAND numbered 1, 2, 3 … in the order the
        // parcels are given.
        int64_t rand = 0;
        for (const RegisterParcel& p : parcels)
            ra.exec("INSERT INTO Cap2B (IDID, ANUL, RAND, TARLA, NRTARLA, NRPARC, NRCAD, BLOCF, CATEG, SUPIN, SUPEX) "
                    "VALUES (?, 2024, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {p.idid, ++rand, p.tarla, p.nrTarla, p.nrParc, p.nrCad, p.bloc, int64_t(p.categ), p.supIn, p.supEx});
        return folder;
    }

    ui::ScriptedInteraction scripted;
    // scope is declared after scripted, so it is constructed after it and destroyed before it.
    ui::ScopedInteraction scope{scripted};
    QTemporaryDir dir;
    base::Folders folders;
    // Created in SetUp and reset in TearDown, before the temporary directory it uses is removed.
    std::unique_ptr<core::Session> session;
    int64_t person = 0;
    int64_t company = 0;
};

} // namespace lirma::test
