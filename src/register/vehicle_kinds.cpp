/*
 * Builds the fixed lists that vehicle records choose from: vehicle type texts, fuels and makes.
 * The type list is 61 hand-written entries followed by 94 heavy-vehicle entries generated from
 * axle configurations and mass limits, 155 in all. It is built once, on the first call to
 * VehicleTypes, and kept for the program's life. VehicleTypePosition looks stored texts up in that
 * list, so the order of both parts and the exact wording and spacing of every text decide each
 * position it reports.
 */
#include "register/vehicle_kinds.h"

#include <vector>

namespace lirma::reg {

namespace {

// Heavy vehicles: for each axle configuration, every mass band with the ordinary suspension,
// then the same bands with the pneumatic one. The last limit opens the last band.
void addHeavy(QStringList& out)
{
    // One axle configuration: its label as it appears in the text, and its ascending mass limits
    // in tonnes.
    struct Axles {
        const char* axles;
        std::vector<int> limits;
    };
    // The order of the configurations, and of the limits within each, fixes the positions of the
    // generated types. Reordering or inserting a limit shifts every later position. The limit
    // counts are 5, 9, 9, 3, 7, 4, 4 and 6, which gives 47 bands per suspension and 94 texts in
    // all.
    static const Axles configurations[] = {
        {"2", {12, 13, 14, 15, 18}},
        {"2+1", {12, 14, 16, 18, 20, 22, 23, 25, 28}},
        {"2+2", {23, 25, 26, 28, 29, 31, 33, 36, 38}},
        {"2+3", {36, 38, 40}},
        {"3", {15, 17, 19, 21, 23, 25, 26}},
        {"3+2", {36, 38, 40, 44}},
        {"3+3", {36, 38, 40, 44}},
        {"4", {23, 25, 27, 29, 31, 32}},
    };
    // Configuration outermost, then suspension, then band. For "2" this yields its five
    // ordinary-suspension bands and then its five pneumatic ones, before any "2+1" entry.
    for (const Axles& a : configurations)
        for (const char* suspension : {"alt tip de suspensie", "suspensie pneumatica"}) {
            // The shared prefix, for example "Auto 2 axe, alt tip de suspensie, masa peste ".
            const QString head = QStringLiteral("Auto %1 axe, %2, masa peste ")
                                     .arg(QLatin1String(a.axles), QLatin1String(suspension));
            for (size_t i = 0; i < a.limits.size(); ++i) {
                // Each limit except the last closes a band at the next limit, as in "masa peste
                // 12t, dar sub 13t". The last limit has no upper bound, as in "masa peste 18t".
                if (i + 1 < a.limits.size())
                    out << head + QStringLiteral("%1t, dar sub %2t").arg(a.limits[i]).arg(a.limits[i + 1]);
                else
                    out << head + QStringLiteral("%1t").arg(a.limits[i]);
            }
        }
}

// The heavy types come after the fixed list, so the first generated text sits at index 61 and has
// position 62.
QStringList makeTypes()
{
    QStringList t = {
        QStringLiteral("Autoturism cu capacitate <= 1600 cmc"),
        QStringLiteral("Autoturism cu capacitate intre 1601 si 2000 cmc"),
        QStringLiteral("Autoturism cu capacitate intre 2001 si 2600 cmc"),
        QStringLiteral("Autoturism cu capacitate intre 2601 si 3000 cmc"),
        QStringLiteral("Autoturism cu capacitate > 3000 cmc"),
        QStringLiteral("Autobuz"),
        QStringLiteral("Autocar"),
        QStringLiteral("Microbuz"),
        QStringLiteral("Autovehicule sub 12 tone/autovehicule de teren din prod. int."),
        QStringLiteral("Autotren"),
        QStringLiteral("Tractor"),
        QStringLiteral("Motocicleta"),
        QStringLiteral("Motoreta pest 69 CC"),
        QStringLiteral("Motoreta sub 69 CC"),
        QStringLiteral("Scuter"),
        QStringLiteral("Atas"),
        QStringLiteral("Bicicleta cu motor"),
        QStringLiteral("Triciclu cu motor"),
        QStringLiteral("Triciclu cu motor pentru invalizi"),
        QStringLiteral("Remorca de capacitate < 1t"),
        QStringLiteral("Remorca de capacitate  1 - 3 t"),
        QStringLiteral("Remorca de capacitate  3 - 5 t"),
        QStringLiteral("Remorca de capacitate  > 5 t"),
        QStringLiteral("Semiremorca de capacitate < 1t"),
        QStringLiteral("Semiremorca de capacitate  1 - 3 t"),
        QStringLiteral("Semiremorca de capacitate  3 - 5 t"),
        QStringLiteral("Semiremorca de capacitate  > 5 t"),
        QStringLiteral("Rulota de capacitate < 1t"),
        QStringLiteral("Rulota de capacitate  1 - 3 t"),
        QStringLiteral("Rulota de capacitate  3 - 5 t"),
        QStringLiteral("Rulota de capacitate  > 5 t"),
        QStringLiteral("Luntre"),
        QStringLiteral("Barca fara motor, folosita pentru uz si agrement personal"),
        QStringLiteral("Barca fara motor folosita in alte scopuri"),
        QStringLiteral("Barca cu motor"),
        QStringLiteral("Bac"),
        QStringLiteral("Pod plutitor"),
        QStringLiteral("Salupa"),
        QStringLiteral("Iaht"),
        QStringLiteral("Remorcher < 500 CP"),
        QStringLiteral("Remorcher 501 - 2000 CP"),
        QStringLiteral("Remorcher 2000 - 4000 CP"),
        QStringLiteral("Remorcher > 4000 CP"),
        QStringLiteral("Slep < 1500 t"),
        QStringLiteral("Slep 1500 - 3000 t"),
        QStringLiteral("Slep > 3000 t"),
        QStringLiteral("Ceam < 1500 t"),
        QStringLiteral("Ceam 1500 - 3000 t"),
        QStringLiteral("Ceam > 3000 t"),
        QStringLiteral("Barja Fluviala < 1500 t"),
        QStringLiteral("Barja Fluviala  1500 - 3000 t"),
        QStringLiteral("Barja Fluviala > 3000 t"),
        QStringLiteral("Vapoare"),
        QStringLiteral("Nave de sport si agrement"),
        QStringLiteral("Scutere de apa"),
        QStringLiteral("Autoturism cu capacitate <= 1600 cmc Hibrid"),
        QStringLiteral("Autoturism cu capacitate intre 1601 si 2000 cmc Hibrid"),
        QStringLiteral("Autoturism cu capacitate intre 2001 si 2600 cmc Hibrid"),
        QStringLiteral("Autoturism cu capacitate intre 2601 si 3000 cmc Hibrid"),
        QStringLiteral("Autoturism cu capacitate > 3000 cmc Hibrid"),
        QStringLiteral("Autoturism electric"),
    };
    // Appended after the electric car. Any new fixed entry must go before this call, or it would
    // land after the generated ones.
    addHeavy(t);
    return t;
}

} // namespace

// A function-local static, so the list is built on first use and every caller shares the same
// object.
const QStringList& VehicleTypes()
{
    static const QStringList types = makeTypes();
    return types;
}

// A reverse lookup that returns a 1-based position so that 0 can mean "not in the list".
int VehicleTypePosition(const QString& type)
{
    // An exact, case-sensitive match against the full text. A stored text that differs only in
    // spacing, such as "Remorca de capacitate 1 - 3 t" with one space, gives -1.
    const qsizetype i = VehicleTypes().indexOf(type);
    // Index 0 becomes position 1, and the last generated type becomes 155. Anything not found
    // gives 0.
    return i < 0 ? 0 : int(i) + 1;
}

// Built once, like the types. "-" at index 0 is the same text that NoFuel returns.
const QStringList& VehicleFuels()
{
    static const QStringList fuels = {
        QStringLiteral("-"),          QStringLiteral("BENZINA"),  QStringLiteral("BENZINA + GNC"),
        QStringLiteral("BENZINA + GPL"), QStringLiteral("BENZINA + ELECTRIC"), QStringLiteral("DIESEL"),
        QStringLiteral("ELECTRIC"),   QStringLiteral("ETANOL"),   QStringLiteral("HIBRID"),
        QStringLiteral("HIDROGEN")};
    return fuels;
}

const QStringList& VehicleMakes()
{
    // A single comma-separated literal split into entries. There is no leading or trailing comma,
    // so no empty entry is produced. The order of the text is the order offered.
    static const QStringList makes = QStringLiteral(
        "ACURA,AIXAM,ALFA ROMEO,ARO,ASIA,ASTON MARTIN,AUDI,AUSTIN,BENTLEY,BMW,BUGATTI,BUICK,CADILLAC,CATERHAM,"
        "CHEVROLET,CHRYSLER,CITROEN,COMARTH,DACIA,DAEWOO,DAIHATSU,DATSUN,DODGE,EAGLE,EXCALIBUR,FERRARI,FIAT,FORD,"
        "GAZ,GEELY,GMC,GWM,HONDA,HUMMER,HYUNDAI,INFINITI,INNOCENTI,ISUZU,IVECO,JAGUAR,JDM,JEEP,KAWASAKI,KIA,LADA,"
        "LAMBORGHINI,LANCIA,LAND ROVER,LANDWIND,LEXUS,LIGIER,LINCOLN,LOTUS,LTI,LUAZ,MAHINDRA,MARTIN MOTORS,MARUTI,"
        "MASERATI,MAYBACH,MAZDA,MERCEDES,MERCURY,MG,MICROCAR,MINI,MITSUBISHI,MORGAN,MORRIS,MOSKVITCH,NISSAN,"
        "OLDSMOBILE,OLTCIT,OPEL,PEUGEOT,PLYMOUTH,PONTIAC,PORSCHE,PROTON,RAYTON FISSORE,RENAULT,REVA,ROLLS ROYCE,"
        "ROVER,SAAB,SANTANA,SATURN,SCION,SEAT,SHUANGHUAN,SKODA,SMART,SSANG YONG,SUBARU,SUZUKI,TALBOT,TATA,TESLA,"
        "TOFAS,TOYOTA,TRABANT,TRIUMPH,TVR,UAZ,VAUXHALL,VOLGA,VOLKSWAGEN,VOLVO,WARSZAWA,WARTBURG,WIESMANN,WOLSELEY,"
        "ZAZ")
                                          .split(QLatin1Char(','));
    return makes;
}

} // namespace lirma::reg
