// A data folder with every permanent table for the register tests: the database, the settings
// file with its counters, and the scripted interaction.
#pragma once

#include "db/catalog.h"
#include "db/counters.h"
#include "db/settings.h"
#include "platform/storage/storage.h"
#include "platform/ui/scripted_interaction.h"
#include "register/taxpayer_register.h"
#include "support/command_output.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lirma::test {

// A short name for SuccessfulOutput, used by the dbfread reader below.
inline std::string runCommand(const std::string& cmd) { return SuccessfulOutput(cmd); }

// The rows of a table as dbfread (an independent reader) sees them: column -> text, per row.
inline std::vector<std::map<std::string, std::string>> ReadWithDbfread(const QString& path)
{
    // The script prints tab-separated lines. The parser below uses the lines whose first cell is
    // "F", which name a field in their third cell, and the lines whose first cell is "R", which
    // carry a row whose values start at the third cell.
    const std::string out =
        runCommand("/usr/bin/python3 '" LIRMA_TEST_TOOLS_DIR "/dbf_tsv.py' '" + path.toStdString() + "'");
    std::vector<std::string> fields;
    std::vector<std::map<std::string, std::string>> rows;
    size_t start = 0;
    // Splits the output on newlines. A last line without a newline is still read, and a trailing
    // newline ends the loop, because start then equals the output size.
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(start, end - start);
        start = end + 1;
        std::vector<std::string> cells;
        size_t s = 0;
        // Splits on tabs and keeps empty cells, so "a\t\tb" gives three cells with an empty middle
        // one and the column positions stay aligned.
        for (;;) {
            const size_t t = line.find('\t', s);
            cells.push_back(line.substr(s, t == std::string::npos ? std::string::npos : t - s));
            if (t == std::string::npos)
                break;
            s = t + 1;
        }
        // Rows are mapped by position onto the fields seen so far, so field lines must come first.
        // Cell i+2 goes to fields[i], extra cells are ignored, and a short row simply leaves its
        // last columns out of the map, where a later .at() would throw.
        if (cells.size() >= 3 && cells[0] == "F")
            fields.push_back(cells[2]);
        else if (!cells.empty() && cells[0] == "R") {
            std::map<std::string, std::string> row;
            for (size_t i = 0; i < fields.size() && i + 2 < cells.size(); ++i)
                row[fields[i]] = cells[i + 2];
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// Gives each test a fresh temporary folder with a Data subfolder. It holds the database, the
// settings file with its counters, every table created empty, and a TaxpayerRegister over that
// database and those counters.
class RegisterFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath("Data");
        ASSERT_TRUE(QDir().mkpath(data));
        // The database must exist before CreateMissingTables. The register is built last because
        // it takes *db and *counters.
        db = std::make_unique<storage::Database>(data.toStdString());
        settings = std::make_unique<db::Settings>(db::Settings::inFolders(data, data));
        counters = std::make_unique<db::Counters>(db::settingsPathIn(data));
        // The lambda reads counters at each call and turns the next IDCOD value into a number for
        // the table rows that need one.
        db::CreateMissingTables(*db, {}, [this] { return counters->NextId(db::keys::IDCOD).toLongLong(); });
        reg = std::make_unique<reg::TaxpayerRegister>(*db, *counters);
    }
    // Releases the register before the database because the register was built over *db.
    void TearDown() override
    {
        reg.reset();
        db.reset();
    }

    // Gives one person, type FIZICA, NOTAX "NU" and "0" in the five sc fields, so only village,
    // role, name and code vary between tests.
    static reg::TaxpayerInput input(const QString& village, const QString& role, const QString& name,
                                    const QString& code = {})
    {
        reg::TaxpayerInput in;
        in.village = village;
        in.role = role;
        in.name = name;
        in.code = code;
        in.persons = "1";
        in.type = "FIZICA";
        in.noPenalty = "NU";
        in.scclad = in.sccc = in.scti = in.scauto = in.scte = "0";
        return in;
    }
    // A taxpayer stored through the register's own Add.
    int64_t add(const QString& village, const QString& role, const QString& name, const QString& code = {})
    {
        return reg->Add(input(village, role, name, code));
    }
    int64_t count(const std::string& table, int64_t idgos)
    {
        // The table name is pasted into the SQL while IDGOS is bound, so the table must have an
        // IDGOS column.
        return db->scalar("SELECT COUNT(*) FROM " + table + " WHERE IDGOS = ?", {idgos}).toInt();
    }
    QString tablePath(const QString& file) const { return QDir(data).filePath(file); }
    // Writes ADMINBLOCAT as "DA" or "NU" under "2024". The ASSERT inside a void helper ends only
    // the helper, not the test.
    void lockYear(bool locked) { ASSERT_TRUE(settings->write(db::keys::ADMINBLOCAT, locked ? "DA" : "NU", "2024")); }

    QTemporaryDir dir;
    QString data;
    std::unique_ptr<storage::Database> db;
    std::unique_ptr<db::Settings> settings;
    std::unique_ptr<db::Counters> counters;
    std::unique_ptr<reg::TaxpayerRegister> reg;
    ui::ScriptedInteraction scripted;
    // Declared after scripted, so it is destroyed first and scripted outlives it.
    ui::ScopedInteraction scope{scripted};
};

} // namespace lirma::test

// Declared in Qt's namespace so that googletest finds it by argument-dependent lookup and prints a
// QString as quoted text in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
