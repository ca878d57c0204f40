// A program folder with an office session for the enforcement tests: the operator ANA, the
// administration's values, the classification codes the tests use, and helpers that add taxpayers
// with their yearly groups and levies.
#pragma once

#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "platform/ui/scripted_interaction.h"

#include "support/program_folder.h"

#include <QDate>

#include <memory>

namespace lirma::test {

// Test base giving each test an open session with operator ANA and three classification codes; the
// helpers write through data(), so they work only while a session is open.
class EnforcementFixture : public ProgramFolderFixture {
protected:
    // The session's today is 15.12.2024, the date the tests' hand-worked penalties and expected
    // messages assume.
    void SetUp() override { OpenSession(QDate(2024, 12, 15)); }
    void TearDown() override
    {
        session.reset();
        core::ClearCurrentUser();
    }

    void OpenSession(const QDate& today)
    {
        session.reset();
        OpenProgramFolder();
        // If opening the folder failed fatally, nothing below runs.
        if (HasFatalFailure())
            return;
        // Only the three codes below remain; a group with no row here, such as land outside the
        // village, gets the account "-".
        db->exec("DELETE FROM CODCL");
        int64_t id = 1;
        // Each tuple is a group, its account for natural persons and its account for legal
        // persons: buildings give 070201 and 070202.
        for (auto [g, f, j] : {std::tuple{"Impozit pe cladiri", "070201", "070202"},
                               std::tuple{"Impozit pe teren intravilan", "070203", "070204"},
                               std::tuple{"Salubritate", "360250", "360251"}})
            db->exec("INSERT INTO CodCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (?, ?, ?, ?, 'A')",
                     {id++, g, f, j});
        // The fixture's own handle is released before the session opens the folder; from here on
        // tests reach the data through data().
        db.reset();
        session = std::make_unique<core::Session>(folders, true);
        session->setFiscalYear(2024);
        session->setToday(today);
        core::CurrentUserInfo ana;
        ana.name = "ANA";
        ana.rank = core::Rank::Operator;
        session->setUser(ana);
        using namespace core::admin_names;
        session->admin().setText(PrimariaLab, "Comuna Valea Mare");
        session->admin().setText(LocalitateaLab, "Valea Mare");
        session->admin().setText(CUILab, "4512883");
        session->admin().setText(PrimarLab, "Ion Primaru");
        session->admin().setText(ContabilLab, "Maria Contabil");
    }

    storage::Database& data() { return session->database(); }

    // Street and number are fixed, so a notice's address reads "SAT, str.Morii nr. 3"; NOTAX "DA"
    // is the no-penalty mark.
    void addTaxpayer(int64_t idgos, const char* village, const char* rol, const char* name, bool natural = true,
                     const char* notax = "NU", const char* cnp = "1800101123456")
    {
        data().exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, STRADA, ADRESA, TIP, NOTAX, NRPERS) "
                    "VALUES (?, ?, ?, ?, ?, 'Morii', 'nr. 3', ?, ?, 1)",
                    {idgos, village, rol, name, cnp, natural ? "FIZICA" : "JURIDICA", notax});
    }

    // A yearly group: assessed `suma`, `rest` of it unpaid, arrears, credit, carried penalties.
    void addGroup(int64_t idgos, const char* grupa, int64_t suma, int64_t rest, int64_t dator = 0, int64_t depoz = 0,
                  int64_t major = 0, int64_t scutire = 0)
    {
        // DATORI, DEPOZI and MAJORI get the same values as DATOR, DEPOZ and MAJOR.
        data().exec("INSERT INTO SoldCalc (IDRES, IDGOS, GRUPA, SUMA, REST, REDUC, SCUTIRE, DATOR, DEPOZ, MAJOR, "
                    "DATORI, DEPOZI, MAJORI, TIP) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 'A')",
                    {++nextRes, idgos, grupa, suma, rest, scutire, dator, depoz, major, dator, depoz, major});
    }

    void addLevy(int64_t idgos, const char* grupa, int64_t suma, int64_t rest, const char* date = "2024-01-15",
                 const char* docjus = "HCL 12/2023")
    {
        // DENUM repeats the group; SUMA2 and RESTINI repeat suma and rest; the default date
        // becomes the levy line's term in a summons.
        data().exec("INSERT INTO Datorii (IDDAT, IDGOS, DINDATA, GRUPA, DENUM, DOCJUS, NR, SUMA, REST, REDUC, SUMA2, "
                    "RESTINI, TIP) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, 0, ?, ?, 'M')",
                    {++nextDat, idgos, date, grupa, grupa, docjus, suma, rest, suma, rest});
    }

    int64_t count(const char* table) { return data().scalar(std::string("SELECT COUNT(*) FROM ") + table).toInt(); }

    ui::ScriptedInteraction scripted;
    // Declared after scripted, so it is built after it and destroyed before it; meanwhile the
    // messages and problems of the code under test land in scripted.
    ui::ScopedInteraction scope{scripted};
    std::unique_ptr<core::Session> session;
    // Pre-incremented, so the first ids are 101 and 501; OpenSession does not reset them.
    int64_t nextRes = 100;
    int64_t nextDat = 500;
};

} // namespace lirma::test
