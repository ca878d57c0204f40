// A data folder with every permanent table and the temporary folder registered, for the
// debtor search tests: taxpayers, yearly balances and levies written row by row.
#pragma once

#include "collections/debtor_search.h"
#include "db/catalog.h"
#include "db/data_folder.h"
#include "db/settings.h"
#include "platform/storage/storage.h"
#include "platform/ui/scripted_interaction.h"
#include "support/program_folder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace lirma::test {

// Opens a program folder with no user entries. Rows are then written with plain INSERTs, so tests
// control every amount.
class DebtorFolderTest : public test::ProgramFolderFixture {
protected:
    void SetUp() override { OpenProgramFolder(); }
    // Only the database is reset; the folder and interaction objects follow the fixture's
    // destruction.
    void TearDown() override { db.reset(); }

    // TIP defaults to FIZICA and NRPERS is always 1. Omitted CNP, street and address are stored as
    // empty text.
    void addTaxpayer(int64_t idgos, const QString& satul, const QString& rol, const QString& numep,
                     const QString& cnp = {}, const QString& strada = {}, const QString& adresa = {},
                     const QString& tip = QStringLiteral("FIZICA"))
    {
        db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, STRADA, ADRESA, TIP, NRPERS) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)",
                 {idgos, satul.toStdString(), rol.toStdString(), numep.toStdString(), cnp.toStdString(),
                  strada.toStdString(), adresa.toStdString(), tip.toStdString()});
    }
    // IDRES is taken from nextRow pre-incremented, so the first row gets 1001. Every other amount
    // is 0 and ROL is '1' whatever the taxpayer.
    void addGroup(int64_t idgos, const char* grupa, int64_t dator, int64_t depoz = 0)
    {
        db->exec("INSERT INTO SoldCalc (IDRES, IDGOS, SATUL, ROL, GRUPA, SUMA, REST, REDUC, SCUTIRE, DATOR, DEPOZ, "
                 "MAJOR, TIP) VALUES (?, ?, 'SAT', '1', ?, 0, 0, 0, 0, ?, ?, 0, 'M')",
                 {++nextRow, idgos, grupa, dator, depoz});
    }
    // SUMA2 copies SUMA and RESTINI copies REST, and TIP is 'A'. The counter is shared with
    // addGroup, so ids never repeat within a test.
    void addLevy(int64_t idgos, const char* grupa, int64_t rest, int64_t reduc, int64_t suma = 0)
    {
        db->exec("INSERT INTO Datorii (IDDAT, IDGOS, DINDATA, GRUPA, DENUM, DOCJUS, NR, SUMA, REST, REDUC, TIP, "
                 "SUMA2, RESTINI) VALUES (?, ?, '2024-01-01', ?, ?, 'HCL 5', 17, ?, ?, ?, 'A', ?, ?)",
                 {++nextRow, idgos, grupa, grupa, suma, rest, reduc, suma, rest});
    }
    // Work table files of the debtor list in the temporary folder.
    QStringList listFiles() const { return QDir(folders.temp).entryList({QStringLiteral("Gospo*")}, QDir::Files); }

    ui::ScriptedInteraction ui;
    // Declared after ui so it is constructed from an already-built ScriptedInteraction.
    ui::ScopedInteraction scoped{ui};
    int64_t nextRow = 1000;
};

} // namespace lirma::test
