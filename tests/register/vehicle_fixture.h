// A session on a fresh data folder with a few taxpayers, for the vehicle records tests.
#pragma once

#include "core/session.h"
#include "db/catalog.h"
#include "db/counters.h"
#include "db/settings.h"
#include "documents/template_store.h"
#include "platform/ui/scripted_interaction.h"
#include "register/taxpayer_register.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace lirma::test {

// Each test gets fresh program and data folders in a temporary directory, a session dated
// 15.06.2024 with an operator user, and one taxpayer whose id is kept in owner.
class VehicleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folders = base::Folders::ForProgram(dir.path());
        ASSERT_TRUE(folders.createMissing());
        {
            // The block destroys this Database and Counters before the Session is built over the
            // same data folder.
            storage::Database db(folders.data.toStdString());
            db::Counters counters(db::settingsPathIn(folders.data));
            db::CreateMissingTables(db, {}, [&] { return counters.NextId(db::keys::IDCOD).toLongLong(); });
        }
        // Puts the report templates into the folders; MissingReportTemplateIsNamed later deletes
        // one of them from the data folder.
        documents::EnsureTemplates(folders);
        session = std::make_unique<core::Session>(folders, true);
        // Same day as kToday in vehicles_test.cpp, so dates checked against either agree.
        session->setToday(QDate(2024, 6, 15));
        session->setUser({QStringLiteral("ANA"), {}, core::Rank::Operator, {}});
        reg::TaxpayerRegister taxpayers(session->database(), session->counters());
        reg::TaxpayerInput in;
        in.village = QStringLiteral("VALEA MARE");
        in.role = QStringLiteral("17");
        in.name = QStringLiteral("POPESCU ION");
        in.code = QStringLiteral("1800101400017");
        in.street = QStringLiteral("Morii");
        in.address = QStringLiteral("12");
        in.persons = QStringLiteral("1");
        in.type = QStringLiteral("FIZICA");
        in.noPenalty = QStringLiteral("NU");
        // The role 17, name, code, street and number set here are read back from the printed
        // reports and the activity log.
        in.scclad = in.sccc = in.scti = in.scauto = in.scte = QStringLiteral("0");
        owner = taxpayers.Add(in);
    }
    void TearDown() override { session.reset(); }

    // Keeps the user name and changes only the rank, so a test can lower the rights after records
    // were added.
    void actAs(core::Rank rank) { session->setUser({QStringLiteral("ANA"), {}, rank, {}}); }

    ui::ScriptedInteraction scripted;
    // Declared after scripted so it is built from an object that already exists; messages shown
    // during a test are collected in scripted.
    ui::ScopedInteraction scope{scripted};
    QTemporaryDir dir;
    base::Folders folders;
    std::unique_ptr<core::Session> session;
    int64_t owner = 0;
};

} // namespace lirma::test
