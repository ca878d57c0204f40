// "Cladiri neevaluate": non-residential buildings entered before the year whose valuation expired, or
// that were never valued.
#include "lists/unvalued_buildings.h"

#include "lists_fixture.h"

using namespace lirma;
using namespace lirma::lists;
using namespace lirma::test;

namespace {

// Covers the expiry rule ValuationExpired for the year 2024, and the CladiriNeevaluate list built
// over a fixture commune for each taxpayer type. Each list is saved as a workbook and moved aside
// with keep, so that both runs write under the same first name.
TEST(UnvaluedBuildingsRuleTest, ValuationOlderThanItsValidityOrMissing)
{
    // A valuation made in year Y with a validity of n years is expired when Y + n < 2024. For
    // example, 2018 + 5 = 2023 is expired, while 2019 + 5 = 2024 is not. Likewise 2020 + 3 is
    // expired and 2021 + 3 is not. A null date always counts as expired.
    struct Case {
        QDate dataeval;
        int years;
        bool expired;
    } cases[] = {
        {QDate(), 5, true},
        {QDate(2018, 12, 31), 5, true},
        {QDate(2019, 1, 1), 5, false},
        {QDate(2020, 6, 1), 3, true},
        {QDate(2021, 1, 1), 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValuationExpired(c.dataeval, 2024, c.years), c.expired) << c.dataeval.toString().toStdString();
}

class UnvaluedBuildingsTest : public ListsFixture {
protected:
    // Inserts a Pag2 building with fixed value, use, area and year. An empty date string becomes a
    // null, so a building can lack a valuation date or an entry date.
    void building(int64_t idgos, int64_t idclad, const char* tipc, const char* dataeval, const char* datain)
    {
        db->exec("INSERT INTO Pag2 (IDGOS, IDCLAD, IDMANUAL, TIPC, DATAEVAL, VALOAREN, DESTINATIE, SUPRAFD, ANUL, "
                 "DATAIN) VALUES (?, ?, ?, ?, ?, 100000, 1, 100, 1990, ?)",
                 {idgos, idclad, idclad, tipc, *dataeval ? storage::Value(dataeval) : storage::Value(),
                  *datain ? storage::Value(datain) : storage::Value()});
    }
};

TEST_F(UnvaluedBuildingsTest, ListsOnlyExpiredOrUnvaluedNonResidentialBuildingsOfThePersonType)
{
    taxpayer(1, "VALEA", "5", "POPESCU ION", "FIZICA", "Morii", "nr. 2");
    taxpayer(2, "VALEA", "3", "AGRO SRL", "JURIDICA", "Morii", "nr. 4");
    building(1, 1, "N", "", "2020-01-01");           // never valued: listed
    building(1, 2, "N", "2015-05-01", "2020-01-01"); // expired: listed
    building(1, 3, "N", "2022-05-01", "2020-01-01"); // valid
    building(1, 4, "R", "", "2020-01-01");           // residential
    building(1, 5, "N", "", "2024-02-01");           // entered this year
    building(2, 6, "N", "", "2020-01-01");           // a legal person's
    // A day of 15.03.2024 makes 2024 the year, so building 5, entered on 01.02.2024, is new this
    // year and left out.
    openSession(QDate(2024, 3, 15));
    // The flag selects the taxpayer type: true gives the FIZICA taxpayer's buildings and false
    // gives the JURIDICA one's.
    const ListOutput out = CladiriNeevaluate(*session, true);
    keep(out.path, "neev");
    ASSERT_EQ(out.rows.size(), 2u);
    // Column 0 holds the rol and column 5 the valuation date as dd.MM.yyyy. The date is empty for
    // the building that was never valued.
    EXPECT_EQ(out.rows[0].value(0), "5");
    EXPECT_EQ(out.rows[0].value(5), "");
    EXPECT_EQ(out.rows[1].value(0), "") << "the taxpayer is named on his first building only";
    EXPECT_EQ(out.rows[1].value(5), "01.05.2015");
    const ListOutput legal = CladiriNeevaluate(*session, false);
    keep(legal.path, "neevj");
    // Only building 6 qualifies, so only AGRO SRL's rol "3" appears.
    ASSERT_EQ(legal.rows.size(), 1u);
    EXPECT_EQ(legal.rows[0].value(0), "3");
}

} // namespace
