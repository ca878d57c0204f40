// A test program folder: Data with every table, Temp registered as the private work folder, the
// settings file and its counters. Fixtures derive from it and add their own rows.
#pragma once

#include "db/catalog.h"
#include "db/counters.h"
#include "db/settings.h"
#include "platform/base/files.h"
#include "platform/storage/storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace lirma::test {

class ProgramFolderFixture : public ::testing::Test {
protected:
    // Makes the folder afresh (a test may call it again for its next case).
    void OpenProgramFolder()
    {
        ASSERT_TRUE(dir.isValid());
        db.reset();
        for (const QFileInfo& entry : QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            ASSERT_TRUE(entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath()));
        folders = base::Folders::ForProgram(dir.path());
        ASSERT_TRUE(folders.createMissing());
        db = std::make_unique<storage::Database>(folders.data.toStdString());
        db->registerFolder(folders.temp.toStdString(), true);
        int64_t next = 0;
        db::CreateMissingTables(*db, {}, [&next] { return ++next; });
        settings = std::make_unique<db::Settings>(db::Settings::inFolders(folders.data, folders.data));
        counters = std::make_unique<db::Counters>(db::settingsPathIn(folders.data));
    }

    QTemporaryDir dir;
    base::Folders folders;
    std::unique_ptr<storage::Database> db;
    std::unique_ptr<db::Settings> settings;
    std::unique_ptr<db::Counters> counters;
};

} // namespace lirma::test
