// A program folder with the tables the selection dialogs and their lists read, the temporary folder
// registered, and the scripted interaction installed.
#pragma once

#include "db/catalog.h"
#include "platform/base/files.h"
#include "platform/storage/storage.h"
#include "platform/ui/scripted_interaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace lirma::test {

// Each test gets a fresh temporary folder laid out as a program folder, a database on its data
// path, and the listed tables.
class SelectionFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(dir.isValid());
        folders = base::Folders::ForProgram(dir.path());
        ASSERT_TRUE(folders.createMissing());
        db = std::make_unique<storage::Database>(folders.data.toStdString());
        db->registerFolder(folders.temp.toStdString(), true);
        // Columns come from the catalog's definition of each table, so inserts use the program's
        // own field names.
        for (const char* t : {"Gospodar", "SoldCalc", "CODCL", "Datorii", "Debit", "Somatii", "Instiintari", "Popriri"})
            db->createTable(t, db::Table(t).fields);
    }

    // The optional columns default to empty strings.
    void taxpayer(int64_t id, const char* village, const char* rol, const char* name, const char* type,
                  const char* street = "", const char* address = "", const char* cnp = "", const char* indop = "")
    {
        db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, TIP, STRADA, ADRESA, CNP, INDOP) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {id, village, rol, name, type, street, address, cnp, indop});
    }

    // Members are destroyed in reverse order, so the interaction scope ends before scripted, and
    // the database closes before the folder is removed.
    QTemporaryDir dir;
    base::Folders folders;
    std::unique_ptr<storage::Database> db;
    ui::ScriptedInteraction scripted;
    ui::ScopedInteraction scope{scripted};
};

} // namespace lirma::test
