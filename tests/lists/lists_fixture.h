// A small commune with known figures for the lists: taxpayers, opening balances, the year's taxes, levies
// and a debit, written through the owners' row types, and an office session on it.
#pragma once

#include "assessment/debt_rows.h"
#include "core/session.h"
#include "platform/ui/scripted_interaction.h"
#include "support/program_folder.h"

#include <QDir>

namespace lirma::test {

class ListsFixture : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        OpenProgramFolder();
        ASSERT_FALSE(HasFatalFailure());
    }

    void taxpayer(int64_t id, const char* village, const char* rol, const char* name, const char* type,
                  const char* street, const char* number, const char* notax = "DA")
    {
        db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, TIP, STRADA, ADRESA, CNP, NOTAX) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {id, village, rol, name, type, street, number, std::string("CNP") + rol, notax});
    }

    // A SoldCalc row: assessed `suma` (`rest` unpaid), arrears `dator`, credit `depoz`, penalties `major`,
    // carried as they stand now (the first carried amounts equal them unless given).
    void yearly(int64_t idgos, const char* group, int64_t suma, int64_t rest, int64_t dator, int64_t depoz,
                int64_t major, int64_t scutire = 0)
    {
        assessment::SoldCalcRow r;
        r.IDRES = ++nextId;
        r.IDGOS = idgos;
        r.GRUPA = group;
        r.SUMA = suma;
        r.REST = rest;
        r.SCUTIRE = scutire;
        r.DATOR = r.DATORI = dator;
        r.DEPOZ = r.DEPOZI = depoz;
        r.MAJOR = r.MAJORI = major;
        db->exec(assessment::InsertSoldCalcSql(), assessment::SoldCalcValues(r));
    }

    // A levy of Datorii dated `day`: current `suma` (first assessed `suma2`), arrears `rest` (`restini`).
    void levy(int64_t idgos, const char* group, const QDate& day, int64_t suma2, int64_t suma, int64_t restini,
              int64_t rest)
    {
        assessment::DatoriiRow r;
        r.IDDAT = ++nextId;
        r.IDGOS = idgos;
        r.GRUPA = group;
        r.DENUM = group;
        r.DINDATA = day;
        r.SUMA2 = suma2;
        r.SUMA = suma;
        r.RESTINI = restini;
        r.REST = rest;
        r.TIP = "M";
        db->exec(assessment::InsertDatoriiSql(), assessment::DatoriiValues(r));
    }

    void debit(int64_t idgos, const char* group, const QDate& day, int64_t sumaini, int64_t sumac,
               const char* categ = "Taxa")
    {
        assessment::DebitRow r;
        r.IDDEB = ++nextId;
        r.IDGOS = idgos;
        r.GRUPA = group;
        r.CATEG = categ;
        r.DINDATA = day;
        r.SUMAINI = sumaini;
        r.SUMAC = sumac;
        db->exec(assessment::InsertDebitSql(), assessment::DebitValues(r));
    }

    // The session over the folder, as the program opens it, at `today`.
    core::Session& openSession(const QDate& today)
    {
        db.reset();
        session = std::make_unique<core::Session>(folders, true);
        session->setToday(today);
        core::CurrentUserInfo user;
        user.name = "ANA";
        user.rank = core::Rank::Admin;
        session->setUser(user);
        return *session;
    }

    // The saved list moved aside under `name`, so that the next one is "Rap0" again.
    QString keep(const QString& saved, const QString& name)
    {
        EXPECT_FALSE(saved.isEmpty());
        const QString kept = QDir(dir.path()).filePath(name + ".xlsx");
        QFile::remove(kept);
        EXPECT_TRUE(QFile::rename(saved, kept));
        return kept;
    }

    int64_t nextId = 0;
    ui::ScriptedInteraction scripted;
    ui::ScopedInteraction scope{scripted};
    std::unique_ptr<core::Session> session;
};

} // namespace lirma::test
