// A program folder for the collections tests, with the activity log, cashiers with their receipt
// books, and the classification codes of the three groups the tests use.
#pragma once

#include "core/activity_log.h"
#include "core/admin_values.h"

#include "support/program_folder.h"

#include <memory>
#include <string>
#include <vector>

namespace lirma::test {

class CollectionsFixture : public ProgramFolderFixture {
protected:
    struct Cashier {
        const char* name;
        const char* series;
    };

    // Makes the folder afresh (a test may call it again for its next case). Each cashier's book
    // starts at number 7; IDANUL and IDCHIT start after 50 and 90.
    void OpenProgramFolder(const std::vector<Cashier>& cashiers)
    {
        log.reset();
        ProgramFolderFixture::OpenProgramFolder();
        if (HasFatalFailure())
            return;
        log = std::make_unique<core::ActivityLog>(*db, folders, [] { return QStringLiteral("ANA"); });
        for (const Cashier& c : cashiers) {
            ASSERT_TRUE(settings->WriteSetting(c.name, "SERIA", c.series));
            ASSERT_TRUE(settings->WriteSetting(c.name, "CHIT", "7"));
        }
        ASSERT_TRUE(settings->WriteSetting("SERVER", "IDANUL", "50"));
        ASSERT_TRUE(settings->WriteSetting("SERVER", "IDCHIT", "90"));
        db->exec("DELETE FROM CODCL"); // the seeded codes: the tests' own below
        int64_t id = 1;
        for (const char* g : {"Impozit pe cladiri", "Impozit pe teren intravilan", "Salubritate"})
            db->exec("INSERT INTO CodCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (?, ?, ?, 'J1', 'A')",
                     {id++, g, std::string("0702") + std::to_string(id)});
    }

    std::unique_ptr<core::ActivityLog> log;
    core::AdminValues admin;
};

} // namespace lirma::test
