// The village-wide commands without a window: a levy for every taxpayer of a village that passes
// the filters (one transaction, identifiers as one block, the log), and one quantity of "Alte taxe"
// for the whole village (with the year lock). The village of 300 taxpayers is generated with every
// kind of code, household and building the filters tell apart; the expected rows are worked out
// from how each taxpayer was made.
#include "register/asset_pages.h"
#include "register/village_taxes.h"

#include "register_support.h"

#include <functional>
#include <map>
#include <set>

using namespace lirma;
using base::Decimal;

namespace {

// Builds a village of 300 taxpayers and 5 more in another village in one transaction, recording in
// Made how each was generated. It then runs the village-wide levy and quantity commands and
// compares what they stored with rows worked out from Made. SetUp seeds four CODCL groups and the
// IDDAT setting before the village is made. It passes a callback that collects every log entry so
// each test can count them. storedLevies reads back all Datorii rows, checks the columns every row
// shares and keys the rows by taxpayer.
constexpr int kVillageSize = 300;
const QString kVillage = QStringLiteral("VALEA MARE");
const QString kOther = QStringLiteral("DEALU");
const QString kTax = QStringLiteral("Salubritate");
// The fixed "today" given to AddLevy and CheckVillageLevy; the levy date 2024-06-01 lies in its
// year, and a birth period must end before it.
const QDate kToday(2024, 6, 15);

// A personal code with its check digit (key 279146358279, remainder 10 counts as 1).
QString Cnp(int sexDigit, int year, int month, int day, int serial)
{
    // Twelve digits: the sex digit, two-digit year, month, day, a fixed block and a three-digit
    // serial; e.g. sex digit 2, 1937-02-02, serial 1 gives 237020240001.
    const QString body = QString::number(sexDigit) + QString::asprintf("%02d%02d%02d", year % 100, month, day) +
                         QStringLiteral("40") + QString::asprintf("%03d", serial % 1000);
    static const int key[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += body[i].digitValue() * key[i];
    const int check = sum % 11 == 10 ? 1 : sum % 11;
    return body + QString::number(check);
}

// A fiscal code: digits, then the control digit of the key 753217532.
QString FiscalCode(int number)
{
    const QString body = QString::number(number);
    // Padding to nine digits lines the key weights up from the left, while the returned code keeps
    // the unpadded body; e.g. 1009 is weighed as 000001009.
    const QString padded = body.rightJustified(9, QLatin1Char('0'));
    static const int key[9] = {7, 5, 3, 2, 1, 7, 5, 3, 2};
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += padded[i].digitValue() * key[i];
    // For 1009 the sum is 1x7 + 9x2 = 25, and 250 mod 11 is 8, so the code is 10098; a result of
    // 10 would become 0.
    const int control = (sum * 10) % 11 == 10 ? 0 : (sum * 10) % 11;
    return body + QString::number(control);
}

// How one taxpayer of the village was made.
struct Made {
    int64_t idgos = 0;
    QString rol;
    bool legal = false;
    int64_t members = 0;
    // Blank and Invalid codes carry no birth date and never count as women, so the birth filter
    // drops them and the men filter keeps them.
    enum class Code { Blank, Invalid, Valid } code = Code::Valid;
    QDate born; // valid codes only
    bool woman = false;
    int64_t counted = 0; // buildings not sold before 1 January 2024
    Decimal area;        // their built area
    bool pag7 = false;   // has a row on "Alte taxe"
};

class VillageTaxesTest : public test::RegisterFolderTest {
protected:
    void SetUp() override
    {
        RegisterFolderTest::SetUp();
        // An ASSERT failing inside the base SetUp only returns from that function, so this check
        // stops the fixture from using a folder that did not open.
        if (HasFatalFailure())
            return;
        // CODCL is emptied so that only these four groups exist, with IDCOD 1 to 4 in insertion
        // order.
        db->exec("DELETE FROM CODCL");
        int64_t id = 1;
        for (const char* g : {"Salubritate", "Paza", "Iluminat"})
            db->exec("INSERT INTO CODCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (?, ?, 'F', 'J', 'T')", {id++, g});
        db->exec("INSERT INTO CODCL (IDCOD, GRUPA, CODCLF, CODCLJ, TIP) VALUES (?, ?, 'F', 'J', 'I')",
                 {id++, "Impozit pe cladiri"});
        ASSERT_TRUE(settings->WriteSetting("SERVER", "IDDAT", "500"));
        makeVillage();
        // The village is made before VillageTaxes exists, and the callback appends each (role,
        // action) pair. Tests expect one entry per successful command and none when it throws or
        // the year is locked.
        taxes = std::make_unique<reg::VillageTaxes>(*db, *counters, *settings,
                                                    [this](const QString& rol, const QString& action) {
                                                        log.push_back({rol, action});
                                                    });
    }

    void building(storage::Transaction&, int64_t idgos, const char* area, const char* sold)
    {
        // Each building takes the next IDCLAD from the fixture-wide counter, so ids stay unique
        // across taxpayers; a null sale date is stored as a NULL DATAVANZ.
        db->exec("INSERT INTO Pag2 (IDGOS, IDCLAD, SUPRAFD, DATAVANZ) VALUES (?, ?, ?, ?)",
                 {idgos, nextBuilding++, area, sold ? storage::Value(sold) : storage::Value()});
    }

    void makeVillage()
    {
        // All 305 taxpayers, their buildings and their Pag7 rows are written in this one
        // transaction, committed after the other village is added.
        storage::Transaction tx(*db);
        for (int i = 0; i < kVillageSize; ++i) {
            Made m;
            m.idgos = 1000 + i;
            m.rol = QString::number(i + 1);
            // Every tenth taxpayer (i = 9, 19, …) is legal with no members; the others get 0 to 3
            // members from i % 4, e.g. i = 3 has 3.
            m.legal = i % 10 == 9;
            m.members = m.legal ? 0 : i % 4;
            QString code;
            if (m.legal) {
                code = FiscalCode(1000 + i);
                m.code = Made::Code::Invalid; // not a personal code: no birth date, not a woman
            } else if (i % 13 == 0) {
                m.code = Made::Code::Blank;
            } else {
                // Birth years run from 1930 to 2009; e.g. i = 4 gives 1958-05-05, a man with sex
                // digit 1.
                const int year = 1930 + (i * 7) % 80;
                m.born = QDate(year, 1 + i % 12, 1 + i % 28);
                m.woman = i % 2 == 1;
                // From 2000 the sex digit starts at 5 instead of 1; e.g. i = 10 gives 2000-11-11,
                // a man with digit 5.
                const int sexDigit = (year >= 2000 ? 5 : 1) + (m.woman ? 1 : 0);
                code = Cnp(sexDigit, year, m.born.month(), m.born.day(), i);
                // For i = 1, 14, 27, … a valid code is made and its last digit raised by one (9
                // wraps to 0), so the check fails.
                if (i % 13 == 1) {
                    // Imported with a wrong check digit.
                    code[12] = QChar('0' + (code[12].digitValue() + 1) % 10);
                    m.code = Made::Code::Invalid;
                    m.born = {};
                    m.woman = false;
                }
            }
            db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, NRPERS, TIP) VALUES (?, ?, ?, ?, ?, ?, ?)",
                     {m.idgos, kVillage.toStdString(), m.rol.toStdString(), "CONTRIBUABIL " + std::to_string(i),
                      code.toStdString(), m.members, m.legal ? "JURIDICA" : "FIZICA"});
            // i % 5 chooses the building pattern, so each filter that depends on buildings meets
            // every case of sale date.
            switch (i % 5) {
            case 0:
                break;
            case 1: {
                // For i = 1 this gives "101.50"; Made.area is parsed from the same string, so it
                // equals the stored SUPRAFD exactly.
                const std::string area = QString::number(100.5 + i % 7, 'f', 2).toStdString();
                building(tx, m.idgos, area.c_str(), nullptr);
                m.counted = 1;
                m.area = *Decimal::parse(QString::fromStdString(area));
                break;
            }
            case 2:
                building(tx, m.idgos, "60.25", nullptr);
                // The 2023 sale falls before 1 January 2024, so only the 60.25 m2 building is
                // counted.
                building(tx, m.idgos, "40", "2023-05-05"); // sold last year
                m.counted = 1;
                m.area = *Decimal::parse(QStringLiteral("60.25"));
                break;
            case 3:
                // Everything sold before the year: still a taxpayer of the village, with no buildings.
                building(tx, m.idgos, "80", "2023-12-31");
                break;
            case 4:
                building(tx, m.idgos, "75", "1900-06-01"); // before 1901: no sale
                building(tx, m.idgos, "25", "2024-01-01"); // sold within the year
                m.counted = 2;
                // 75 + 25: neither sale date removes the building, so both count.
                m.area = Decimal(100);
                break;
            }
            // Only even i get a Pag7 row (150 of them); the quantity test expects exactly these
            // rows to change and no new rows to appear.
            if (i % 2 == 0) {
                reg::InsertZeroRow(*db, "Pag7", m.idgos);
                m.pag7 = true;
            }
            made.push_back(m);
        }
        // The other village's taxpayers each have two members, a building and a Pag7 row, so they
        // would pass most filters if the village were ignored. Their IDGOS from 5000 keep them
        // apart from 1000–1299.
        for (int i = 0; i < 5; ++i) {
            const int64_t idgos = 5000 + i;
            db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, NRPERS, TIP) VALUES (?, ?, ?, ?, '', 2, "
                     "'FIZICA')",
                     {idgos, kOther.toStdString(), std::to_string(900 + i), "ALTUL"});
            building(tx, idgos, "90", nullptr);
            reg::InsertZeroRow(*db, "Pag7", idgos);
        }
        tx.commit();
    }

    reg::VillageLevyOptions levy(const char* value) const
    {
        reg::VillageLevyOptions o;
        o.village = kVillage;
        o.tax = kTax;
        // The literal must parse; the dereference assumes it does.
        o.value = *Decimal::parse(QString::fromLatin1(value));
        o.date = QDate(2024, 6, 1);
        return o;
    }

    // What storedLevies keeps of each Datorii row; the defaulted == compares maps directly, and
    // PrintTo makes gtest show mismatches readably.
    struct Stored {
        int64_t amount = 0;
        QString cant;
        QString unit;
        bool operator==(const Stored&) const = default;
        friend void PrintTo(const Stored& s, std::ostream* os)
        {
            *os << "{" << s.amount << ", " << s.cant.toStdString() << ", " << s.unit.toStdString() << "}";
        }
    };

    std::map<int64_t, Stored> storedLevies()
    {
        std::map<int64_t, Stored> out;
        const auto rs = db->query("SELECT IDGOS, SUMA, SUMA2, CANT, UM, TIP, GRUPA, DENUM, SATUL, DINDATA, REST, "
                                  "RESTINI FROM Datorii ORDER BY IDDAT");
        for (const auto& r : rs.rows) {
            // Checks shared by every row: SUMA equals SUMA2, TIP is "M", GRUPA and DENUM are the
            // tax, SATUL is the village, DINDATA is the levy date and REST + RESTINI is 0.
            EXPECT_EQ(r[1].toInt(), r[2].toInt()) << "SUMA and SUMA2 differ";
            EXPECT_EQ(r[5].toText(), "M");
            EXPECT_EQ(r[6].toText(), kTax.toStdString());
            EXPECT_EQ(r[7].toText(), kTax.toStdString());
            EXPECT_EQ(r[8].toText(), kVillage.toStdString());
            EXPECT_EQ(r[9].toText(), "2024-06-01");
            EXPECT_EQ(r[10].toInt() + r[11].toInt(), 0);
            const auto cant = Decimal::parse(QString::fromStdString(r[3].toText()));
            EXPECT_TRUE(cant);
            // CANT is reprinted with no decimals, so "3.0000" and "3" compare equal. A failed
            // emplace means a second row for the same taxpayer.
            EXPECT_TRUE(out.emplace(r[0].toInt(), Stored{r[1].toInt(), cant ? cant->toQString(0) : QString(),
                                                         QString::fromStdString(r[4].toText())})
                            .second)
                << "two rows for one taxpayer";
        }
        return out;
    }

    // x + 0.5 truncated, worked out in ten-thousandths.
    static int64_t upHalf(const Decimal& x) { return (x.units() + 5000) / 10000; }

    // Index i holds taxpayer i with role i + 1; the candidates test relies on VillageCandidates
    // returning this order.
    std::vector<Made> made;
    int64_t nextBuilding = 1;
    std::vector<std::pair<QString, QString>> log;
    std::unique_ptr<reg::VillageTaxes> taxes;
};

TEST_F(VillageTaxesTest, EachFilterGivesExactlyTheRowsOfTheTaxpayersItKeeps)
{
    using Expect = std::function<std::optional<Stored>(const Made&)>;
    const Decimal price = *Decimal::parse(QStringLiteral("12.5"));
    const Decimal perSqm = *Decimal::parse(QStringLiteral("0.3"));
    struct Case {
        const char* name;
        std::function<void(reg::VillageLevyOptions&)> set;
        Expect expect;
    };
    // Every kept taxpayer gets 25 lei, quantity 1, unit "buc"; the truncation case expects 25.9 to
    // store the same 25.
    const auto plain = [](const Made&) { return std::optional<Stored>(Stored{25, "1", "buc"}); };
    const auto sqm = [&](const Made& m) -> std::optional<Stored> {
        // Taxpayers with no counted building or zero area get no row. For case 2, 0.3 x 60.25 =
        // 18.075 and (180750 + 5000) / 10000 = 18, with CANT 60.
        if (m.counted == 0 || m.area.isZero())
            return std::nullopt;
        return Stored{upHalf(perSqm * m.area), QString::number(m.area.trunc()), "mp"};
    };
    const std::vector<Case> cases = {
        {"no filter", [](auto& o) { o.value = Decimal(25); }, plain},
        {"typed value truncated", [](auto& o) { o.value = *Decimal::parse(QStringLiteral("25.9")); }, plain},
        {"with houses",
         [](auto& o) {
             o.value = Decimal(25);
             o.withHouses = true;
         },
         [&](const Made& m) { return m.counted > 0 ? plain(m) : std::nullopt; }},
        {"per square metre",
         [&](auto& o) {
             o.value = perSqm;
             o.withHouses = true;
             o.perSqm = true;
         },
         sqm},
        {"per member",
         [&](auto& o) {
             o.value = price;
             o.perMember = true;
         },
         [&](const Made& m) -> std::optional<Stored> {
             // Legal persons and households without members get no row; 3 members at 12.5 give
             // 37.5, stored as 38 with CANT 3.
             if (m.legal || m.members == 0)
                 return std::nullopt;
             return Stored{upHalf(price * Decimal(m.members)), QString::number(m.members), "pers"};
         }},
        {"no members",
         [](auto& o) {
             o.value = Decimal(25);
             o.noMembers = true;
         },
         [&](const Made& m) { return m.members == 0 ? plain(m) : std::nullopt; }},
        {"born 1950-1979",
         [](auto& o) {
             o.value = Decimal(25);
             o.byBirth = true;
             o.bornFrom = QDate(1950, 1, 1);
             o.bornTo = QDate(1979, 12, 31);
         },
         [&](const Made& m) {
             // Both ends are inclusive; an invalid birth date (blank or invalid code, legal
             // person) never passes.
             return m.born.isValid() && m.born >= QDate(1950, 1, 1) && m.born <= QDate(1979, 12, 31) ? plain(m)
                                                                                                     : std::nullopt;
         }},
        {"women",
         [](auto& o) {
             o.value = Decimal(25);
             o.bySex = true;
             o.female = true;
         },
         [&](const Made& m) { return m.woman ? plain(m) : std::nullopt; }},
        {"men, blank and invalid codes among them",
         [](auto& o) {
             o.value = Decimal(25);
             // With bySex set and female left false, men are selected, and every taxpayer that is
             // not a woman is expected, including legal persons.
             o.bySex = true;
         },
         [&](const Made& m) { return !m.woman ? plain(m) : std::nullopt; }},
        // Both prices ticked: the square metres decide the amount, the quantity and the unit.
        {"per member and per square metre",
         [&](auto& o) {
             o.value = perSqm;
             o.withHouses = true;
             o.perSqm = true;
             o.perMember = true;
         },
         [&](const Made& m) { return m.legal || m.members == 0 ? std::nullopt : sqm(m); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no levies and no log, so the identifiers and counts belong to this
        // case alone.
        db->exec("DELETE FROM Datorii");
        log.clear();
        reg::VillageLevyOptions o = levy("0");
        c.set(o);
        std::map<int64_t, Stored> expected;
        for (const Made& m : made)
            if (const auto s = c.expect(m))
                expected[m.idgos] = *s;
        // A case that keeps nobody would pass the comparisons trivially, so it stops here.
        ASSERT_FALSE(expected.empty());

        // Peeked before the call, so the rows must take a contiguous block starting here and move
        // the counter on by exactly their number.
        const int64_t firstId = counters->PeekId(db::keys::IDDAT).toLongLong();
        const reg::VillageTaxes::LevyResult r = taxes->AddLevy(o, kToday);
        EXPECT_FALSE(r.locked);
        EXPECT_EQ(storedLevies(), expected);
        EXPECT_EQ(r.rows, int64_t(expected.size()));
        // One block of identifiers, in the rows.
        EXPECT_EQ(r.ids.first, firstId);
        EXPECT_EQ(r.ids.last, firstId + r.rows - 1);
        EXPECT_EQ(counters->PeekId(db::keys::IDDAT).toLongLong(), firstId + r.rows);
        EXPECT_EQ(db->scalar("SELECT MIN(IDDAT) FROM Datorii").toInt(), r.ids.first);
        EXPECT_EQ(db->scalar("SELECT MAX(IDDAT) FROM Datorii").toInt(), r.ids.last);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].first, kVillage);
        // The action text must hold the row count followed by " roluri", and the tax name.
        EXPECT_TRUE(log[0].second.contains(QString::number(r.rows) + " roluri")) << log[0].second.toStdString();
        EXPECT_TRUE(log[0].second.contains(kTax));
    }
}

TEST_F(VillageTaxesTest, WorkedAmountsOfThePricePerMemberAndPerSquareMetre)
{
    // 12.5 lei for 3 members: 37.5 + 0.5 truncated is 38; 0.3 lei on 101.50 m2: 30.45 gives 30, CANT 101.
    reg::VillageLevyOptions o = levy("12.5");
    o.perMember = true;
    reg::VillageCandidate c;
    c.members = 3;
    c.builtArea = *Decimal::parse(QStringLiteral("101.50"));
    // VillageLevyRowOf works out the amount and quantity from the options and one candidate,
    // without the database.
    auto row = reg::VillageLevyRowOf(o, c);
    EXPECT_EQ(row.amount, 38);
    EXPECT_EQ(row.quantity, Decimal(3));
    EXPECT_EQ(reg::VillageLevyUnit(o), "pers");
    // levy() builds fresh options, so perMember is off again here.
    o = levy("0.3");
    o.withHouses = o.perSqm = true;
    row = reg::VillageLevyRowOf(o, c);
    EXPECT_EQ(row.amount, 30);
    EXPECT_EQ(row.quantity, Decimal(101));
    EXPECT_EQ(reg::VillageLevyUnit(o), "mp");
    // "per mp" without the houses box is not offered: the plain price.
    o.withHouses = false;
    EXPECT_EQ(reg::VillageLevyUnit(o), "buc");
    // Without the houses box the plain price applies, and 0.3 truncated to whole lei is 0.
    EXPECT_EQ(reg::VillageLevyRowOf(o, c).amount, 0);
}

TEST_F(VillageTaxesTest, TaxpayerWhoseBuildingsWereAllSoldStaysWithNoBuildings)
{
    // Only the 300 taxpayers of kVillage come back, in role order, with their buildings and areas
    // counted as Made records them.
    const auto all = reg::VillageCandidates(*db, kVillage);
    ASSERT_EQ(all.size(), size_t(kVillageSize));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(made[i].rol.toStdString());
        EXPECT_EQ(all[i].idgos, made[i].idgos);
        EXPECT_EQ(all[i].buildings, made[i].counted);
        EXPECT_EQ(all[i].builtArea, made[i].area);
    }
    // Role 4 sold his only building on 31.12.2023: he gets the levy without the houses filter.
    const Made& sold = made[3];
    ASSERT_EQ(sold.counted, 0);
    reg::VillageLevyOptions o = levy("10");
    taxes->AddLevy(o, kToday);
    EXPECT_EQ(count("Datorii", sold.idgos), 1);
    db->exec("DELETE FROM Datorii");
    o.withHouses = true;
    taxes->AddLevy(o, kToday);
    EXPECT_EQ(count("Datorii", sold.idgos), 0);
    // Taxpayer i = 4 keeps two counted buildings, so the houses filter keeps them.
    EXPECT_EQ(count("Datorii", made[4].idgos), 1);
}

TEST_F(VillageTaxesTest, ARowThatCannotBeStoredLeavesTheWholeVillageWithout)
{
    // 400000 lei per member: the first household of 3 overflows SUMA after many rows were inserted.
    reg::VillageLevyOptions o = levy("400000");
    // Households have at most 3 members, so the largest amount is 1,200,000.
    o.perMember = true;
    EXPECT_THROW(taxes->AddLevy(o, kToday), storage::StorageError);
    // Rows inserted before the failure must be gone, and no log entry may be written.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Datorii").toInt(), 0);
    EXPECT_TRUE(log.empty());
    // The data folder is usable afterwards.
    o.value = Decimal(1);
    // A levy of 1 leu afterwards must succeed and store rows.
    EXPECT_GT(taxes->AddLevy(o, kToday).rows, 0);
}

TEST_F(VillageTaxesTest, LockedYearWritesNothing)
{
    lockYear(true);
    const reg::VillageTaxes::LevyResult r = taxes->AddLevy(levy("10"), kToday);
    EXPECT_TRUE(r.locked);
    // SetQuantity is refused the same way as the levy: it reports locked and leaves every LIN3 at
    // 0.
    const reg::VillageTaxes::QuantityResult q = taxes->SetQuantity(kVillage, 3, Decimal(2));
    EXPECT_TRUE(q.locked);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Datorii").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Pag7 WHERE LIN3 <> 0").toInt(), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(VillageTaxesTest, QuantityIsSetOnThePageRowsOfTheVillageOnly)
{
    // 2.7 sets 2 on the third tax ("Salubritate") of every page row of the village.
    const reg::VillageTaxes::QuantityResult q = taxes->SetQuantity(kVillage, 3, *Decimal::parse(QStringLiteral("2.7")));
    EXPECT_FALSE(q.locked);
    int withRow = 0;
    for (const Made& m : made)
        withRow += m.pag7 ? 1 : 0;
    // One changed row per even i, so 150; the other village's rows are not counted.
    EXPECT_EQ(q.rows, withRow);
    for (const Made& m : made) {
        SCOPED_TRACE(m.rol.toStdString());
        if (m.pag7) {
            EXPECT_EQ(db->scalar("SELECT LIN3 FROM Pag7 WHERE IDGOS = ?", {m.idgos}).toInt(), 2);
        } else {
            EXPECT_EQ(count("Pag7", m.idgos), 0); // no row is made for him
        }
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Pag7 WHERE LIN3 <> 0 AND IDGOS >= 5000").toInt(), 0);
    // Only LIN3 changes; the other columns of every Pag7 row stay 0.
    EXPECT_EQ(db->scalar("SELECT SUM(LIN1 + LIN2 + LIN4 + LIN5 + LIN6) FROM Pag7").toInt(), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, kVillage);
    // Index 7 is refused with invalid_argument, after the successful call above.
    EXPECT_THROW(taxes->SetQuantity(kVillage, 7, Decimal(1)), std::invalid_argument);
}

TEST_F(VillageTaxesTest, TheDialogsChecks)
{
    struct Case {
        const char* name;
        std::function<void(reg::VillageLevyOptions&)> set;
        reg::VillageLevyProblem problem;
    };
    const std::vector<Case> cases = {
        {"fine", [](auto&) {}, reg::VillageLevyProblem::None},
        {"no village", [](auto& o) { o.village = " * indiferent *"; }, reg::VillageLevyProblem::NoVillage},
        {"period ending yesterday",
         [](auto& o) {
             o.byBirth = true;
             o.bornFrom = QDate(1950, 1, 1);
             o.bornTo = kToday.addDays(-1);
         },
         reg::VillageLevyProblem::None},
        {"period ending today",
         [](auto& o) {
             o.byBirth = true;
             o.bornFrom = QDate(1950, 1, 1);
             // The period must end before today: yesterday passes and today is refused.
             o.bornTo = kToday;
         },
         reg::VillageLevyProblem::WrongPeriod},
        {"period reversed",
         [](auto& o) {
             o.byBirth = true;
             o.bornFrom = QDate(1990, 1, 2);
             o.bornTo = QDate(1990, 1, 1);
         },
         reg::VillageLevyProblem::WrongPeriod},
        {"members both ways", [](auto& o) { o.perMember = o.noMembers = true; }, reg::VillageLevyProblem::MembersBoth},
        {"date in another year", [](auto& o) { o.date = QDate(2023, 12, 31); },
         reg::VillageLevyProblem::DateOutsideYear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reg::VillageLevyOptions o = levy("5");
        c.set(o);
        EXPECT_EQ(reg::CheckVillageLevy(o, kToday), c.problem);
        if (c.problem != reg::VillageLevyProblem::None) {
            // AddLevy refuses by throwing any options that CheckVillageLevy reports as a problem.
            EXPECT_THROW(taxes->AddLevy(o, kToday), std::invalid_argument);
        }
    }
    // The birth period counts both of its ends.
    reg::VillageLevyOptions o = levy("5");
    o.byBirth = true;
    // i = 2 is a man born 1944-03-03 with a valid code.
    const Made& someone = made[2];
    ASSERT_TRUE(someone.born.isValid());
    // A period of a single day equal to the birth date must still keep the taxpayer.
    o.bornFrom = o.bornTo = someone.born;
    const auto kept = reg::FilterCandidates(reg::VillageCandidates(*db, kVillage), o);
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const auto& c) { return c.idgos == someone.idgos; }));
}

} // namespace
