// The vehicle lists: the type positions the property export relies on, the fuels and the makes.
#include "register/vehicle_kinds.h"

#include <gtest/gtest.h>

namespace lirma::reg {
namespace {

// Positions are 1-based: position p is t[p - 1], and VehicleTypePosition maps a text back to its
// position.
TEST(VehicleKinds, TypesKeepTheirPositions)
{
    const QStringList& t = VehicleTypes();
    // The size is pinned to kVehicleTypeCount, so adding or dropping a type fails here before any
    // position is checked.
    ASSERT_EQ(t.size(), kVehicleTypeCount);
    QStringList distinct = t;
    // removeDuplicates returns how many entries it dropped, so 0 means no two type texts are
    // equal.
    EXPECT_EQ(distinct.removeDuplicates(), 0) << "every type is distinct";
    // The position as the export counts it, and the exact entry text with every space kept.
    struct Case {
        int position;
        const char* text;
    };
    // The first and last position of every axle configuration and suspension, and fixed entries.
    const Case cases[] = {
        {1, "Autoturism cu capacitate <= 1600 cmc"},
        {13, "Motoreta pest 69 CC"},
        {14, "Motoreta sub 69 CC"},
        {21, "Remorca de capacitate  1 - 3 t"},
        {51, "Barja Fluviala  1500 - 3000 t"},
        {56, "Autoturism cu capacitate <= 1600 cmc Hibrid"},
        {60, "Autoturism cu capacitate > 3000 cmc Hibrid"},
        {61, "Autoturism electric"},
        {62, "Auto 2 axe, alt tip de suspensie, masa peste 12t, dar sub 13t"},
        {66, "Auto 2 axe, alt tip de suspensie, masa peste 18t"},
        {67, "Auto 2 axe, suspensie pneumatica, masa peste 12t, dar sub 13t"},
        {71, "Auto 2 axe, suspensie pneumatica, masa peste 18t"},
        {72, "Auto 2+1 axe, alt tip de suspensie, masa peste 12t, dar sub 14t"},
        {89, "Auto 2+1 axe, suspensie pneumatica, masa peste 28t"},
        {90, "Auto 2+2 axe, alt tip de suspensie, masa peste 23t, dar sub 25t"},
        {107, "Auto 2+2 axe, suspensie pneumatica, masa peste 38t"},
        {108, "Auto 2+3 axe, alt tip de suspensie, masa peste 36t, dar sub 38t"},
        {113, "Auto 2+3 axe, suspensie pneumatica, masa peste 40t"},
        {114, "Auto 3 axe, alt tip de suspensie, masa peste 15t, dar sub 17t"},
        {127, "Auto 3 axe, suspensie pneumatica, masa peste 26t"},
        {128, "Auto 3+2 axe, alt tip de suspensie, masa peste 36t, dar sub 38t"},
        {135, "Auto 3+2 axe, suspensie pneumatica, masa peste 44t"},
        {136, "Auto 3+3 axe, alt tip de suspensie, masa peste 36t, dar sub 38t"},
        {143, "Auto 3+3 axe, suspensie pneumatica, masa peste 44t"},
        {144, "Auto 4 axe, alt tip de suspensie, masa peste 23t, dar sub 25t"},
        {149, "Auto 4 axe, alt tip de suspensie, masa peste 32t"},
        {150, "Auto 4 axe, suspensie pneumatica, masa peste 23t, dar sub 25t"},
        {155, "Auto 4 axe, suspensie pneumatica, masa peste 32t"},
    };
    // Each case checks both directions: the entry stored at the position, and the position found
    // for the exact text, including the doubled spaces at position 21.
    for (const Case& c : cases) {
        EXPECT_EQ(t[c.position - 1], QLatin1String(c.text)) << c.position;
        EXPECT_EQ(VehicleTypePosition(QLatin1String(c.text)), c.position);
    }
    // Matching is exact: position 21's text with one space instead of two is not found and gives
    // 0.
    EXPECT_EQ(VehicleTypePosition(QStringLiteral("Remorca de capacitate 1 - 3 t")), 0) << "one space is another text";
}

TEST(VehicleKinds, FuelsAndMakes)
{
    EXPECT_EQ(VehicleFuels().size(), 10);
    // The list opens with the no-fuel entry, so an input with no fuel chosen maps to the first
    // item.
    EXPECT_EQ(VehicleFuels().first(), NoFuel());
    EXPECT_EQ(VehicleFuels().last(), QStringLiteral("HIDROGEN"));
    const QStringList& m = VehicleMakes();
    EXPECT_EQ(m.size(), 113);
    EXPECT_EQ(m.first(), QStringLiteral("ACURA"));
    EXPECT_EQ(m.last(), QStringLiteral("ZAZ"));
    EXPECT_TRUE(m.contains(QStringLiteral("RAYTON FISSORE")));
    // QStringList::sort compares case-sensitively by default; equality with the unsorted copy
    // means the list is already stored in that order.
    QStringList sorted = m;
    sorted.sort();
    EXPECT_EQ(sorted, m) << "offered in alphabetical order";
}

} // namespace
} // namespace lirma::reg
