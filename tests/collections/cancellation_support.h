// A data folder with one taxpayer (IDGOS 5) and cashier ANA, payments stored through Pay, and
// the helpers the cancellation tests share.
#pragma once

#include "collections/cancellation.h"
#include "collections/payment_store.h"
#include "core/activity_log.h"
#include "core/admin_values.h"
#include "db/catalog.h"
#include "db/counters.h"
#include "db/settings.h"
#include "platform/storage/storage.h"
#include "collections_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace lirma::test {

using Rows = std::vector<std::vector<std::string>>;

class CancellationFixture : public test::CollectionsFixture {
protected:
    void SetUp() override
    {
        // A fresh folder also when a test runs SetUp again for its next case.
        OpenProgramFolder({{"ANA", "AB"}, {"DAN", "DN"}});
        db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, STRADA, ADRESA, TIP, SCCLAD, NOTAX, NRPERS) "
                 "VALUES (5, 'SAT', '12', 'POP ION', '1800101000001', 'PRINCIPALA', 'nr.5', 'FIZICA', 0, 'NU', 2)");
        // Arrears 100 with 15 carried penalties and 200 current on buildings, a levy 120 + 30
        // arrears, a debit of 1000, a credit of 40 on land.
        db->exec("INSERT INTO SoldCalc (IDRES, IDGOS, SATUL, ROL, GRUPA, SUMA, REST, REDUC, SCUTIRE, DATOR, DEPOZ, "
                 "MAJOR, TIP) VALUES (20, 5, 'SAT', '12', 'Impozit pe cladiri', 200, 200, 20, 0, 100, 0, 15, 'M')");
        db->exec("INSERT INTO SoldCalc (IDRES, IDGOS, SATUL, ROL, GRUPA, SUMA, REST, REDUC, SCUTIRE, DATOR, DEPOZ, "
                 "MAJOR, TIP) VALUES (21, 5, 'SAT', '12', 'Impozit pe teren intravilan', 0, 0, 0, 0, 0, 40, 0, 'M')");
        db->exec("INSERT INTO Datorii (IDDAT, IDGOS, DINDATA, GRUPA, DENUM, DOCJUS, NR, SUMA, REST, REDUC, TIP, "
                 "SUMA2, RESTINI) VALUES (31, 5, '2024-01-01', 'Salubritate', 'Salubritate', 'HCL 5', 17, 120, 30, 0, "
                 "'A', 120, 30)");
        db->exec("INSERT INTO Debit (IDDEB, IDGOS, GRUPA, DOCJUS, NR, CATEG, DENUM, DINDATA, PENDATA, SUMAINI, SUMAC) "
                 "VALUES (41, 5, 'Impozit pe teren intravilan', 'BD', 3, 'Cumparare', 'Teren', '2024-03-15', "
                 "'2024-05-01', 1000, 1000)");
    }
    void TearDown() override
    {
        log.reset();
        db.reset();
    }

    // A receipt of `user` for the typed rows, on 15.03.2024.
    collections::PaymentResult pay(const std::vector<collections::TypedAmount>& amounts, const QString& user = "ANA",
                                   collections::PaymentRequest request = {})
    {
        request.user = user;
        request.badge = "L-17";
        const auto r = collections::Pay(*db, *counters, *settings, admin, log.get(), 5, QDate(2024, 3, 15), false,
                                        amounts, request, 2024);
        EXPECT_TRUE(r.has_value());
        EXPECT_EQ(r->outcome, collections::PaymentOutcome::Stored) << r->message.toStdString();
        return *r;
    }
    // A document without debit, as the payments without a taxpayer store it.
    void addNoDebitDocument(int64_t idchit, int64_t nr, int64_t total)
    {
        db->exec("INSERT INTO Chitante (IDCHIT, IDANUL, SERIA, NR, DATAI, GRUPA, DENUM, PLATNUME, INCANUME, CURENT, "
                 "TOTAL, TIP) VALUES (?, -1, 'AB', ?, '2024-03-16', 'Taxa pe pasune', 'Pasune', 'VASILE', 'ANA', ?, ?, "
                 "'C')",
                 {idchit, nr, total, total});
    }

    Rows rows(const std::string& sql)
    {
        const storage::ResultSet rs = db->query(sql);
        Rows out;
        for (const auto& r : rs.rows) {
            std::vector<std::string> line;
            for (const auto& v : r)
                line.push_back(v.isNull() ? "<null>" : v.toText());
            out.push_back(line);
        }
        return out;
    }
    // Every row of the balance tables, in a fixed order.
    Rows balances()
    {
        Rows all;
        for (const char* sql : {"SELECT * FROM SoldCalc ORDER BY IDRES", "SELECT * FROM Datorii ORDER BY IDDAT",
                                "SELECT * FROM Debit ORDER BY IDDEB"}) {
            const Rows part = rows(sql);
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }
    int64_t count(const std::string& table) { return db->scalar("SELECT COUNT(*) FROM " + table).toInt(); }

    collections::ReceiptCancellation cancellation()
    {
        return collections::ReceiptCancellation(*db, *settings, log.get(), 2024);
    }
    static collections::Actor actor(const QString& name, core::Rank rank) { return {name, rank}; }
};

} // namespace lirma::test
