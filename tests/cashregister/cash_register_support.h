// A data folder with taxpayers whose receipts are stored through the real payment logic, for the cash
// register's tests.
#pragma once

#include "cashregister/cash_register.h"
#include "collections/payment_store.h"
#include "core/activity_log.h"
#include "core/admin_values.h"
#include "core/current_user.h"
#include "db/catalog.h"
#include "db/counters.h"
#include "db/settings.h"
#include "platform/storage/storage.h"

#include "support/program_folder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace lirma::test {

// Fixture for the cash register tests. It opens a program folder and fills it with cashier
// settings, two tax groups and three taxpayers. Its helpers store debts and payments through the
// real payment code.
class CashRegisterFixture : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        OpenProgramFolder();
        // If the folder could not be opened, stop here, so no step below writes to a database that
        // does not exist.
        if (HasFatalFailure())
            return;
        // Each cashier gets a receipt series named after itself and a receipt counter that starts
        // at 1.
        for (const char* user : {"ANA", "ION"}) {
            ASSERT_TRUE(settings->WriteSetting(user, "SERIA", user));
            ASSERT_TRUE(settings->WriteSetting(user, "CHIT", "1"));
        }
        // The register's ids are drawn from this counter, so the first operation a test adds gets
        // id 70.
        ASSERT_TRUE(settings->WriteSetting("SERVER", "IDRC", "70"));
        // Emptying the table first leaves only the two groups inserted below.
        db->exec("DELETE FROM CODCL");
        int64_t id = 1;
        // The braced argument list is evaluated left to right, so id++ runs before
        // std::to_string(id). The first group gets IDCOD 1 and CODCLF "07022", and the second gets
        // IDCOD 2 and "07023".
        for (const char* g : {"Impozit pe cladiri", "Impozit pe teren intravilan"})
            db->exec("INSERT INTO CodCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (?, ?, ?, 'J1', 'A')",
                     {id++, g, std::string("0702") + std::to_string(id)});
        // Taxpayers 5, 6 and 7 each use their id as ROL and are named "CONTRIBUABIL <id>".
        for (int64_t idgos : {5, 6, 7})
            db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, STRADA, ADRESA, TIP, SCCLAD, NOTAX, "
                     "NRPERS) VALUES (?, 'SAT', ?, ?, '1800101000001', 'PRINCIPALA', 'nr.5', 'FIZICA', 0, 'NU', 1)",
                     {idgos, std::to_string(idgos), "CONTRIBUABIL " + std::to_string(idgos)});
    }
    void TearDown() override
    {
        // The current user is global, so a login made in one test must not carry into the next.
        core::ClearCurrentUser();
        db.reset();
    }

    // A yearly group: SUMA/REST owed now, DEPOZ a credit.
    void addGroup(int64_t idres, int64_t idgos, const char* grupa, int64_t suma, int64_t depoz)
    {
        // REST is set to SUMA, so the whole sum is still owed.
        db->exec("INSERT INTO SoldCalc (IDRES, IDGOS, SATUL, ROL, GRUPA, SUMA, REST, REDUC, SCUTIRE, DATOR, DEPOZ, "
                 "MAJOR, TIP) VALUES (?, ?, 'SAT', ?, ?, ?, ?, 0, 0, 0, ?, 0, 'M')",
                 {idres, idgos, std::to_string(idgos), grupa, suma, suma, depoz});
    }

    // One document stored through the payment logic; its stored total.
    int64_t pay(const char* user, int64_t idgos, const QDate& day, std::vector<collections::TypedAmount> amounts,
                collections::DocumentKind kind = collections::DocumentKind::Receipt)
    {
        collections::PaymentRequest request;
        request.user = user;
        request.badge = "L-1";
        request.document = kind;
        request.typedNumber = 900;
        const auto r =
            collections::Pay(*db, *counters, *settings, admin, nullptr, idgos, day, false, amounts, request, 2024);
        // EXPECT rather than ASSERT, because this helper returns a value. The payment's message is
        // printed when it is not stored.
        EXPECT_TRUE(r && r->outcome == collections::PaymentOutcome::Stored) << (r ? r->message.toStdString() : "");
        // The total is the sum of TOTAL over every stored row. A single on(20, 150) gives 150. A
        // missing result gives 0.
        int64_t total = 0;
        if (r)
            for (const auto& row : r->rows)
                total += row.TOTAL;
        return total;
    }

    // The amount is typed against the Impozite row with this IDRES.
    static collections::TypedAmount on(int64_t idres, int64_t amount)
    {
        return {collections::TypedAmount::Table::Impozite, idres, amount};
    }

    static void login(const char* name, core::Rank rank)
    {
        core::CurrentUserInfo u;
        u.name = name;
        u.rank = rank;
        core::SetCurrentUser(u);
    }

    core::AdminValues admin;
};

} // namespace lirma::test
