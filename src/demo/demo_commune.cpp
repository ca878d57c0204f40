/*
 * Fills a data folder with a demonstration commune by driving the program's own stores as a user
 * would. BuildDemoCommune makes one Builder, whose run() goes through fixed stages: administrator
 * values and accounts, villages, users, taxpayers with their assets and levies, the yearly
 * assessment, debits, payments and cash register days. Every random choice comes from one seeded
 * Rng, so the same options and day give the same data. The stages share the Builder's database,
 * settings, counters and the lists they fill, and each relies on earlier ones. Refused setup input
 * throws, while a refused levy, debit or payment is skipped.
 */
#include "demo/demo_commune.h"

#include "assessment/assessment_texts.h"
#include "assessment/classification_codes.h"
#include "assessment/debits.h"
#include "assessment/levies.h"
#include "assessment/yearly_debts.h"
#include "cashregister/cash_register.h"
#include "collections/balance_store.h"
#include "collections/cancellation.h"
#include "collections/payment_store.h"
#include "core/activity_log.h"
#include "core/admin_settings.h"
#include "core/admin_values.h"
#include "core/users_admin.h"
#include "core/users_file.h"
#include "core/villages.h"
#include "db/counters.h"
#include "db/settings.h"
#include "demo/demo_names.h"
#include "platform/base/edition.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/storage/storage.h"
#include "register/asset_pages.h"
#include "register/buildings.h"
#include "register/personal_code.h"
#include "register/taxpayer_register.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace lirma::demo {

namespace {

// SplitMix64, as the benchmarks use: the same numbers on every platform and library version.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next()
    {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The result is next() modulo n, so n must be at least 1, and pick needs a non-empty list.
    int below(int n) { return int(next() % uint64_t(n)); }
    // Both ends are included: between(1, 6) gives one of six values.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // True for `percent` of the 100 values below(100) can give: chance(3) holds for 0, 1 and 2.
    bool chance(int percent) { return below(100) < percent; }
    template <class List> const auto& pick(const List& list) { return list[below(int(list.size()))]; }

private:
    uint64_t s_;
};

// Name passed to the administrator values' Load and Save and to UsersAdmin::Build; user_ starts as
// it.
const char* const kAdminName = "ADMIN";

// Local rates where the design leaves a tax family at zero, so that every family yields a tax.
struct AdminValue {
    const char* name;
    const char* value;
};
// Each name must be a text value of core::AdminValues, or administrator() stops with a
// logic_error.
constexpr AdminValue kLocalRates[] = {
    {"PrimariaLab", "Comuna Valea Mare"}, {"JudetulLab", "PRAHOVA"},         {"CUILab", "4512883"},
    {"LocalitateaLab", "Valea Mare"},     {"PrimarLab", "Gheorghe Stanciu"}, {"ContabilLab", "Ana Munteanu"},
};

struct Zone {
    QString locality;
    QString zone;
    QString rank;
};

// Amounts are whole lei, written without decimals.
QString money(int64_t lei) { return QString::number(lei); }

// The column of a page field, set in a page's value list.
void setField(QStringList& values, const reg::PageDef& def, const QString& field, const QString& value)
{
    const int i = def.fieldIndex(field);
    // A name the page lacks stops the build rather than writing into a wrong column.
    if (i < 0)
        throw std::logic_error("demo: no field " + field.toStdString() + " on " + def.name.toStdString());
    values[i] = value;
}

QString hectares(Rng& rng, int maxHundredths)
{
    // h counts hundredths of a hectare: 137 gives "1.37" and the smallest draw, 5, gives "0.05".
    // maxHundredths must be at least 5.
    const int h = rng.between(5, maxHundredths);
    return QStringLiteral("%1.%2").arg(h / 100).arg(h % 100, 2, 10, QLatin1Char('0'));
}

class Builder {
public:
    // Members are built in declaration order, so values_, db_ and settings_ exist before admin_
    // receives them. A fiscalYear of zero or less takes the edition's year, and an invalid today
    // takes the current date. The same file serves as both settings files.
    Builder(const QString& folder, const DemoOptions& options)
        : options_(options), year_(options.fiscalYear > 0 ? options.fiscalYear : base::edition::FiscalYear),
          rng_(options.seed * 0x2545F4914F6CDD1Dull + 17),
          today_(options.today.isValid() ? options.today : QDate::currentDate()), db_(folder.toStdString()),
          settings_(db::Settings::inFolders(folder, folder)), counters_(db::settingsPathIn(folder)),
          admin_(values_, db_, settings_)
    {
        // Program folders are laid out around the data folder's parent. Then both the data and the
        // local data folder are pointed at the folder itself, matching settings_, which was built
        // with one path for both.
        folders_ = base::Folders::ForProgram(QDir(folder).absoluteFilePath(QStringLiteral("..")));
        folders_.data = folders_.localData = QDir(folder).absolutePath();
        // The log gets functions that return user_ and clock_ when called, so the stages' later
        // changes to both reach every entry.
        log_ = std::make_unique<core::ActivityLog>(
            db_, folders_, [this] { return user_; }, [this] { return clock_; });
        // The first stages run at 08:00 on the fourth of January of the fiscal year.
        clock_ = QDateTime(QDate(year_, 1, 4), QTime(8, 0));
    }

    DemoSummary run()
    {
        // The order is needed: taxpayers() draws from zones_ filled by villages(), and payments()
        // and cashOperations() use cashiers_ from users(). assess(), debits() and payments() walk
        // ids_, which taxpayers() fills.
        say(QStringLiteral("administrator values"));
        administrator();
        villages();
        users();
        taxpayers();
        say(QStringLiteral("yearly assessment of %1 taxpayers").arg(ids_.size()));
        assess();
        debits();
        payments();
        cashOperations();
        return summary_;
    }

private:
    void say(const QString& line)
    {
        // An empty progress function keeps the build silent.
        if (options_.progress)
            options_.progress(line);
    }

    void administrator()
    {
        // The stored values are loaded first, so the setters below change a full set that Save
        // writes back.
        admin_.Load(QString::fromLatin1(kAdminName));
        for (const AdminValue& v : kLocalRates)
            if (!values_.setText(QString::fromLatin1(v.name), QString::fromUtf8(v.value)))
                throw std::logic_error(std::string("demo: no administrator value ") + v.name);
        // A demo machine seldom has a printer: the receipt is shown before it is printed.
        if (!values_.setChecked(QStringLiteral("PreviewC"), true))
            throw std::logic_error("demo: no administrator value PreviewC");
        // Every administrator page is unlocked.
        for (int p = 0; p < core::kAdminPageCount; ++p)
            values_.setPageUnlocked(core::AdminPage(p), true);
        // The council's rates where the design leaves none, by page: lei per square metre of yard
        // (dearer in the better zones), lei per hectare of other land inside the built-up area, lei per
        // 200 cmc, per vehicle or per tonne on the vehicle pages, lei per unit of the other taxes.
        for (const QString& name : values_.names()) {
            const core::AdminInput* in = values_.input(name);
            // Only number inputs still at zero get a rate; a value already set stays.
            if (in->kind != core::InputKind::Number || values_.numberOrZero(name) != base::Decimal())
                continue;
            QString rate;
            switch (in->page) {
            case core::AdminPage::Intravilan:
                // The yard rate falls with the zone letter that ends the name: ICCA gets 0.90,
                // ICCB 0.78, ICCC 0.66 and ICCD 0.54. Other land inside the built-up area gets 28.
                rate = name.startsWith(QLatin1String("ICC"), Qt::CaseInsensitive)
                           ? QStringLiteral("0.%1").arg(90 - 12 * (name.back().toLatin1() - 'A'))
                           : QStringLiteral("28");
                break;
            case core::AdminPage::Vehicles:
                rate = QStringLiteral("18");
                break;
            case core::AdminPage::Unregistered:
                rate = QStringLiteral("55");
                break;
            case core::AdminPage::OtherTaxes:
                rate = QStringLiteral("20");
                break;
            case core::AdminPage::HeavyVehicles:
                rate = QStringLiteral("520");
                break;
            case core::AdminPage::RoadTrains:
                rate = QStringLiteral("710");
                break;
            case core::AdminPage::WaterVehicles:
                rate = QStringLiteral("240");
                break;
            // Pages not listed keep their zeros.
            default:
                break;
            }
            if (!rate.isEmpty())
                values_.setText(name, rate);
        }
        // Save must report Saved. The values are then loaded again, so later stages work with them
        // as stored.
        if (admin_.Save(QString::fromLatin1(kAdminName), {}) != core::AdminSettings::SaveOutcome::Saved)
            throw std::runtime_error("demo: the administrator values could not be saved");
        admin_.Load(QString::fromLatin1(kAdminName));

        // Every group gets its budget classification accounts, as in a commune that collects.
        assessment::ClassificationCodes codes(db_, counters_);
        // n counts every row, skipped ones too, so the accounts follow list position: the third
        // row gets 07020103 and 07020203. A row with both accounts filled is left as it is. A true
        // result from Check means the accounts were refused.
        int n = 0;
        for (const assessment::CodeRow& row : codes.List()) {
            ++n;
            if (!row.codclf.isEmpty() && !row.codclj.isEmpty())
                continue;
            assessment::CodeInput in{row.grupa, QStringLiteral("070201%1").arg(n, 2, 10, QLatin1Char('0')),
                                     QStringLiteral("070202%1").arg(n, 2, 10, QLatin1Char('0'))};
            if (codes.Check(in, row.idcod))
                throw std::runtime_error("demo: the accounts of " + row.grupa.toStdString() + " were refused");
            codes.Modify(row, in);
        }
    }

    void villages()
    {
        core::Villages villages(db_, counters_);
        // Zone and rank go by position: the first village is zone A, rank IV, the next two B, then
        // C, C and D. Any later village reuses the sixth entry.
        static const char* const zones[] = {"A", "B", "B", "C", "C", "D"};
        static const char* const ranks[] = {"IV", "V", "V", "V", "V", "V"};
        // One village per 400 taxpayers plus three, at least three and at most the names
        // available: 1000 taxpayers give 2 + 3 = 5.
        const int count = std::clamp(options_.taxpayers / 400 + 3, 3, int(VillageNames().size()));
        for (int i = 0; i < count; ++i) {
            Zone z{VillageNames()[i], QString::fromLatin1(zones[std::min(i, 5)]),
                   QString::fromLatin1(ranks[std::min(i, 5)])};
            villages.Add(z.locality, z.zone, z.rank);
            zones_.push_back(z);
        }
        // The main village holds most of the people.
        for (int i = 0; i < int(zones_.size()); ++i)
            for (int w = 0; w < (i == 0 ? 4 : 2); ++w)
                villageWeights_.push_back(i);
    }

    void users()
    {
        core::UsersAdmin admin(folders_.data.toStdString(), settings_);
        core::UsersFile file(folders_.data.toStdString());
        // The users file is created when missing before Build sets up the administrator account in
        // it.
        file.createIfMissing();
        admin.Build(QString::fromLatin1(kAdminName));
        // The administrator only has its default password replaced. Every other user is checked,
        // added, then given its password and badge, "L-" plus the first three letters of its name.
        // Users with a receipt series become the cashiers of payments() and cashOperations().
        for (const DemoUser& u : DemoUsers()) {
            if (u.rank == QLatin1String("ADMIN")) {
                if (file.changeOwnAccount(u.name.toStdString(), std::string(core::kDefaultAdminPassword),
                                          u.password.toStdString(), "") != core::UsersChange::Done)
                    throw std::runtime_error("demo: the administrator's password could not be set");
                continue;
            }
            core::UserInput in;
            in.name = u.name;
            in.rank = u.rank;
            in.legit = QStringLiteral("L-%1").arg(u.name.left(3));
            in.series = u.series;
            // A user with a series starts its receipt book at 1; one without gets no number.
            in.number = u.series.isEmpty() ? QString() : QStringLiteral("1");
            const QString problem = admin.CheckDialog(in, true);
            if (!problem.isEmpty())
                throw std::runtime_error("demo: user " + u.name.toStdString() + ": " + problem.toStdString());
            const QString failure = admin.Add(in);
            if (!failure.isEmpty())
                throw std::runtime_error("demo: user " + u.name.toStdString() + ": " + failure.toStdString());
            if (file.changeOwnAccount(u.name.toStdString(), "", u.password.toStdString(), in.legit.toStdString()) !=
                core::UsersChange::Done)
                throw std::runtime_error("demo: the password of " + u.name.toStdString() + " could not be set");
            if (!u.series.isEmpty())
                cashiers_.push_back(u);
        }
    }

    QString newCnp(bool male)
    {
        // Births fall within 70 × 365 days of the start date, counties run from 1 to 46, and
        // serial_ grows by one per code. MakeCnp keeps only the serial's last three digits, so a
        // repeated code can come up, and uniqueCode draws again.
        const QDate birth = QDate(1935, 1, 1).addDays(rng_.below(365 * 70));
        return MakeCnp(birth, male, rng_.between(1, 46), ++serial_);
    }

    // Codes are unique in a real register (the register asks before storing a repeated one): a code
    // already given is drawn again.
    template <typename Draw> QString uniqueCode(Draw draw)
    {
        // Loops until draw() yields a code not yet in usedCodes_; draw must keep producing new
        // codes for the loop to end.
        for (;;) {
            QString code = draw();
            if (usedCodes_.insert(code).second)
                return code;
        }
    }

    void taxpayers()
    {
        reg::TaxpayerRegister reg(db_, counters_);
        const int n = options_.taxpayers;
        // Role numbers run 1, 2, 3 and on across all villages, one per taxpayer.
        int role = 0;
        for (int i = 0; i < n; ++i) {
            const Zone& z = zones_[size_t(rng_.pick(villageWeights_))];
            // About 6 taxpayers in 100 are legal persons; of the natural persons, 55 in 100 are
            // men.
            const bool legal = rng_.chance(6);
            reg::TaxpayerInput in;
            in.village = z.locality;
            in.role = QString::number(++role);
            if (legal) {
                in.type = QStringLiteral("JURIDICA");
                in.name = rng_.pick(FirmNames()) + QLatin1Char(' ') + rng_.pick(FirmForms());
                in.code = uniqueCode([this] {
                    // 70 firms in 100 get an 8-digit fiscal code and the rest 7 digits, check
                    // digit included; MakeFiscalCode brings any drawn number into range.
                    return MakeFiscalCode(int64_t(1000000) + rng_.below(40000000), rng_.chance(70) ? 8 : 7);
                });
                in.persons = QStringLiteral("0");
            } else {
                const bool male = rng_.chance(55);
                in.type = QStringLiteral("FIZICA");
                in.name =
                    rng_.pick(Surnames()) + QLatin1Char(' ') + rng_.pick(male ? MaleFirstNames() : FemaleFirstNames());
                // One natural person in 20 has no personal code. Such an empty code skips
                // uniqueCode, so several taxpayers may share it.
                in.code = rng_.chance(95) ? uniqueCode([&] { return newCnp(male); }) : QString();
                in.persons = QString::number(rng_.between(1, 6));
                if (rng_.chance(3))
                    in.heirs = rng_.pick(Surnames()) + QLatin1Char(' ') + rng_.pick(FemaleFirstNames());
            }
            in.street = rng_.chance(85) ? rng_.pick(StreetNames()) : QString();
            in.address = QStringLiteral("NR.%1").arg(rng_.between(1, 240));
            in.noPenalty = rng_.chance(2) ? QStringLiteral("DA") : QStringLiteral("NU");
            // Veterans and people with disabilities: a few with exemptions.
            const bool exempt = !legal && rng_.chance(3);
            in.scclad = exempt ? QStringLiteral("100") : QStringLiteral("0");
            in.sccc = exempt ? QStringLiteral("100") : QStringLiteral("0");
            in.scti = in.scte = in.scauto = QStringLiteral("0");
            if (!reg.Check(in, std::nullopt).clean())
                throw std::runtime_error("demo: taxpayer refused: " + in.name.toStdString());
            // Assets and levies are stored right after the taxpayer, under the identifier Add
            // returned.
            const int64_t idgos = reg.Add(in);
            ids_.push_back(idgos);
            ++summary_.taxpayers;
            if (legal)
                ++summary_.legalPersons;
            const reg::PersonType person = legal ? reg::PersonType::Juridica : reg::PersonType::Fizica;
            assets(idgos, person, z);
            levies(idgos, in);
            // Progress is reported every 500 taxpayers.
            if ((i + 1) % 500 == 0)
                say(QStringLiteral("taxpayers: %1 of %2").arg(i + 1).arg(n));
        }
    }

    void assets(int64_t idgos, reg::PersonType person, const Zone& z)
    {
        const bool legal = person == reg::PersonType::Juridica;
        buildingsOf(idgos, person, z);
        reg::AssetPages pages(db_, settings_);
        pages.setFiscalYear(year_);
        // A page that does not save as Saved stops the build, with the page name and the problem
        // message.
        auto save = [&](reg::AssetPage page, const QStringList& values) {
            reg::PageProblem problem;
            if (pages.Save(page, idgos, values, &problem) != reg::AssetPages::SaveOutcome::Saved)
                throw std::runtime_error("demo: page " + reg::PageDefOf(page).name.toStdString() +
                                         " refused: " + problem.message.toStdString());
        };
        // Every field starts as "0", so only the drawn fields carry values.
        auto blank = [](const reg::PageDef& def) { return QStringList(int(def.fields.size()), QStringLiteral("0")); };
        const QString zoneLetter = z.zone;

        // Land inside the built-up area: the yard, often a garden or an orchard.
        {
            const reg::PageDef& def = reg::PageDefOf(reg::AssetPage::Pag4);
            QStringList v = blank(def);
            setField(v, def, QStringLiteral("ICC") + zoneLetter,
                     QString::number(rng_.between(250, legal ? 5000 : 1500)));
            if (rng_.chance(60)) {
                // The garden column follows the zone letter: zone A is column 1, zone C column 3.
                const int column = int(zoneLetter.at(0).unicode() - u'A') + 1;
                setField(v, def, QStringLiteral("IA%1%2").arg(rng_.between(1, 8)).arg(column), hectares(rng_, 150));
            }
            save(reg::AssetPage::Pag4, v);
        }
        // Land outside it: arable land, pasture, hay fields, forest.
        if (rng_.chance(legal ? 40 : 65)) {
            const reg::PageDef& def = reg::PageDefOf(reg::AssetPage::Pag1);
            QStringList v = blank(def);
            // One to three land fields are drawn; a field drawn twice keeps the later area.
            for (int k = rng_.between(1, 3); k > 0; --k)
                setField(v, def, QStringLiteral("EC%1Z%2").arg(rng_.between(1, 11)).arg(QChar(u'A' + rng_.below(5))),
                         hectares(rng_, legal ? 8000 : 600));
            save(reg::AssetPage::Pag1, v);
        }
        // Vehicles: a car for many, a tractor, a trailer or a lorry now and then; vessels and
        // unregistered vehicles for a few.
        if (rng_.chance(legal ? 70 : 45)) {
            const reg::PageDef& def = reg::PageDefOf(reg::AssetPage::Pag5);
            QStringList v = blank(def);
            // The car band comes from a fixed list of AUTO columns. A legal person may own up to
            // four cars, anyone else up to two.
            const int band = rng_.pick(std::vector<int>{1, 2, 3, 4, 18, 19, 20, 21, 22, 23});
            setField(v, def, QStringLiteral("AUTO%1").arg(band), QString::number(rng_.between(1, legal ? 4 : 2)));
            if (rng_.chance(10))
                setField(v, def, QStringLiteral("AUTO%1").arg(rng_.between(14, 17)), QStringLiteral("1"));
            if (rng_.chance(8))
                setField(v, def, QStringLiteral("P3000%1").arg(rng_.between(1, 4)),
                         QString::number(rng_.between(3001, 4500)));
            if (rng_.chance(12)) {
                const int k = rng_.between(1, 4);
                setField(v, def, QStringLiteral("TRACCAP%1").arg(k), QString::number(rng_.between(1800, 6500)));
                setField(v, def, QStringLiteral("TRACBUC%1").arg(k), QStringLiteral("1"));
            }
            if (rng_.chance(5))
                setField(v, def, QStringLiteral("ALTEA%1").arg(rng_.between(1, 12)),
                         QString::number(rng_.between(1200, 3000)));
            if (legal && rng_.chance(25)) {
                const int k = rng_.between(1, 4);
                setField(v, def, QStringLiteral("ATBCAP%1").arg(k), QString::number(rng_.between(2500, 9000)));
                setField(v, def, QStringLiteral("ATBCANT%1").arg(k), QString::number(rng_.between(1, 3)));
            }
            save(reg::AssetPage::Pag5, v);
        }
        if (legal && rng_.chance(30)) {
            const reg::PageDef& def = reg::PageDefOf(reg::AssetPage::Pag8);
            QStringList v = blank(def);
            setField(v, def, QStringLiteral("G%1%2").arg(rng_.between(1, 15)).arg(rng_.chance(50) ? 'A' : 'B'),
                     QString::number(rng_.between(1, 3)));
            save(reg::AssetPage::Pag8, v);
        }
        if (legal && rng_.chance(15)) {
            const reg::PageDef& def = reg::PageDefOf(reg::AssetPage::Pag9);
            QStringList v = blank(def);
            setField(v, def, QStringLiteral("GC%1%2").arg(rng_.between(1, 24)).arg(rng_.chance(50) ? 'A' : 'B'),
                     QStringLiteral("1"));
            save(reg::AssetPage::Pag9, v);
        }
        if (rng_.chance(legal ? 10 : 2)) {
            const reg::PageDef& def = reg::PageDefOf(reg::AssetPage::Pag10);
            QStringList v = blank(def);
            const int k = rng_.pick(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13});
            setField(v, def, QStringLiteral("APA%1").arg(k), QStringLiteral("1"));
            save(reg::AssetPage::Pag10, v);
        }
        if (rng_.chance(4)) {
            const reg::PageDef& def = reg::PageDefOf(reg::AssetPage::Pag6);
            QStringList v = blank(def);
            setField(v, def, QStringLiteral("VN%1").arg(rng_.between(1, 11)), QStringLiteral("1"));
            save(reg::AssetPage::Pag6, v);
        }
        // Other yearly taxes (a dog, a cart ...).
        if (rng_.chance(20)) {
            const reg::PageDef& def = reg::PageDefOf(reg::AssetPage::Pag7);
            QStringList v = blank(def);
            setField(v, def, QStringLiteral("Alte%1").arg(rng_.between(1, 6)), QString::number(rng_.between(1, 2)));
            save(reg::AssetPage::Pag7, v);
        }
        // Arrears, penalties and credits brought from earlier years.
        if (rng_.chance(25)) {
            const reg::PageDef& def = reg::PageDefOf(reg::AssetPage::Pag11);
            QStringList v = blank(def);
            for (int k = rng_.between(1, 2); k > 0; --k) {
                const int g = rng_.between(1, 4);
                // For each of one or two drawn groups, 15 in 100 get a small credit in Sold. The
                // others get arrears in NumericEdit12 to NumericEdit15 (group plus 11), with a
                // penalty in the matching Pen column 60 times in 100.
                if (rng_.chance(15)) {
                    setField(v, def, QStringLiteral("Sold%1").arg(g), money(rng_.between(5, 80)));
                    continue;
                }
                setField(v, def, QStringLiteral("NumericEdit%1").arg(11 + g),
                         money(rng_.between(10, legal ? 4000 : 600)));
                if (rng_.chance(60))
                    setField(v, def, QStringLiteral("Pen%1").arg(11 + g), money(rng_.between(1, 120)));
            }
            // The page is saved only when CheckArrears returns a false value; otherwise the drawn
            // arrears are dropped.
            if (!pages.CheckArrears(v))
                save(reg::AssetPage::Pag11, v);
        }
    }

    void buildingsOf(int64_t idgos, reg::PersonType person, const Zone& z)
    {
        const bool legal = person == reg::PersonType::Juridica;
        // The buildings store is made on the first taxpayer and kept for all later ones, set to
        // the fiscal year with a today of the second of January.
        if (!buildings_) {
            buildings_ = std::make_unique<reg::Buildings>(db_, settings_, counters_, values_);
            buildings_->setFiscalYear(year_);
            buildings_->setToday(QDate(year_, 1, 2));
        }
        // A legal person gets 0 to 3 buildings. A natural person gets one with chance 88 in 100
        // and another with chance 45 in 100, so 0 to 2.
        int count = legal ? rng_.between(0, 3) : (rng_.chance(88) ? 1 : 0) + (rng_.chance(45) ? 1 : 0);
        for (int b = 0; b < count; ++b) {
            reg::BuildingInput in = buildings_->DefaultInput();
            // A natural person's first building is always a residential house with destination 0.
            const bool house = b == 0 && !legal;
            in.kind =
                house
                    ? reg::BuildingKind::Residential
                    : (legal ? (rng_.chance(80) ? reg::BuildingKind::NonResidential : reg::BuildingKind::Residential)
                             : (rng_.chance(85) ? reg::BuildingKind::Residential : reg::BuildingKind::NonResidential));
            in.zone = z.zone;
            in.address = QString();
            in.area = QString::number(house ? rng_.between(45, 180) : rng_.between(12, legal ? 900 : 60));
            // Built between 1950 and two years before the fiscal year; the acquisition date is
            // never before 1990, even for older buildings.
            const int built = rng_.between(1950, year_ - 2);
            in.year = QString::number(built);
            in.material = rng_.below(2);
            in.destination = house ? 0 : rng_.below(3);
            in.utilities = house && rng_.chance(55);
            in.acquired = QDate(std::max(built, 1990), rng_.between(1, 12), rng_.between(1, 28));
            in.entered = in.acquired;
            // Legal persons and non-residential buildings get a valuation date one to six years
            // back and a value of 40 000 to 2 500 000 lei, in whole thousands.
            if (legal || in.kind == reg::BuildingKind::NonResidential) {
                in.notValued = false;
                in.valuationDate = QDate(year_ - rng_.between(1, 6), rng_.between(1, 12), rng_.between(1, 28));
                in.value = QString::number(rng_.between(40, 2500) * 1000);
            }
            const auto problem = buildings_->Validate(in, person);
            if (problem)
                throw std::runtime_error("demo: building refused: " + problem->message.toStdString());
            if (buildings_->Add(idgos, person, in) != reg::Buildings::Outcome::Done)
                throw std::runtime_error("demo: building not stored");
            ++summary_.buildings;
        }
    }

    void levies(int64_t idgos, const reg::TaxpayerInput& in)
    {
        // Only about 18 taxpayers in 100 get a levy.
        if (!rng_.chance(18))
            return;
        assessment::Levies levies(db_, counters_, year_);
        // Levy names are read on the first call and cached. With none defined, no levy is ever
        // made.
        if (levyNames_.isEmpty())
            levyNames_ = levies.Names();
        if (levyNames_.isEmpty())
            return;
        assessment::LevyOwner owner{idgos, reg::StoredForm(in.village), reg::StoredForm(in.role)};
        assessment::LevyInput levy;
        levy.date = QDate(year_, 1, 1).addDays(rng_.below(120));
        levy.name = rng_.pick(levyNames_);
        const bool fine = rng_.chance(25);
        levy.explanation = fine ? QStringLiteral("PV contraventie")
                                : QStringLiteral("HCL %1/%2").arg(rng_.between(3, 40)).arg(year_ - 1);
        levy.number = rng_.between(1, 900);
        if (rng_.chance(15))
            levy.arrears = rng_.between(20, 300);
        else
            levy.current = fine ? rng_.between(2, 20) * 50 : rng_.between(3, 30) * 10;
        // A levy that CheckLevy refuses is dropped without being counted.
        if (assessment::CheckLevy(levy, year_) != assessment::LevyProblem::None)
            return;
        levies.Add(owner, levy);
        ++summary_.levies;
    }

    void assess()
    {
        user_ = DemoUsers()[1].name; // the operator
        // Assessment runs at 09:00 on the fifth of January, the day after the earlier stages.
        clock_ = QDateTime(QDate(year_, 1, 5), QTime(9, 0));
        assessment::YearlyDebts debts(db_, counters_, assessment::AssessmentSettings::Load(values_, settings_),
                                        year_);
        // Reports every 2000 assessed taxpayers and returns true for every step.
        const auto result = debts.AssessAll(ids_, [this](int done) {
            if (done % 2000 == 0)
                say(QStringLiteral("assessed: %1 of %2").arg(done).arg(ids_.size()));
            return true;
        });
        // Only an error text stops the build; accepted and rejected counts go into the summary.
        if (!result.error.isEmpty())
            throw std::runtime_error("demo: assessment: " + result.error.toStdString());
        summary_.assessed = result.accepted;
        summary_.refused = result.rejected;
        log_->LogAction(QString(), assessment::text::AddedAllAction(result.accepted));
    }

    // Purchases, sales and increases during the year for a few taxpayers.
    void debits()
    {
        assessment::Debits debits(db_, counters_, year_);
        const QStringList& groups = assessment::DebitGroups();
        for (int64_t idgos : ids_) {
            // About 4 taxpayers in 100 get one debit.
            if (!rng_.chance(4))
                continue;
            assessment::DebitInput in;
            in.date = QDate(year_, 1, 1).addDays(rng_.below(200));
            const int g = rng_.between(1, 3); // land inside, land outside, vehicles
            in.group = groups[g];
            static const char* const categories[] = {"Cumparare", "Vanzare", "Majorare", "Reducere"};
            in.category = QString::fromLatin1(categories[rng_.below(4)]);
            in.number = rng_.between(1, 500);
            in.explanation = QStringLiteral("Contract %1").arg(rng_.between(10, 999));
            in.amount = rng_.between(10, 400);
            // The two land groups take a land category, zone A and an area of up to 3 hectares.
            // The vehicle group takes one of the first eight vehicle entries, with a capacity only
            // when the entry has a capacity column and a count only when it has a count column.
            if (g == 1 || g == 2) {
                in.landCategory = rng_.below(5);
                in.zone = QStringLiteral("A");
                in.area = *base::Decimal::parse(hectares(rng_, 300));
            } else {
                in.vehicle = rng_.below(8);
                const auto& entry = assessment::VehicleEntries()[size_t(in.vehicle)];
                in.capacity = entry.capacityColumn.isEmpty() ? 0 : rng_.between(1200, 2400);
                in.count = entry.countColumn.isEmpty() ? 0 : 1;
            }
            // A refused debit is skipped without being counted.
            if (assessment::CheckDebit(in, year_) != assessment::DebitProblem::None)
                continue;
            debits.Add(idgos, assessment::BuildDebit(in));
            ++summary_.debits;
        }
    }

    struct PlannedPayment {
        QDate date;
        int64_t idgos = 0;
        int kind = 0; // percent draw for the document kind
        int part = 0; // percent of the balance for a part payment; 0: all
    };

    void payments()
    {
        const QDate last = LastPaymentDay(today_, year_);
        // The day count includes both ends: a last day of 10 January gives 10 days to draw from.
        const int days = int(QDate(year_, 1, 1).daysTo(last)) + 1;
        std::vector<PlannedPayment> plan;
        for (int64_t idgos : ids_) {
            if (!rng_.chance(50))
                continue;
            // Most pay before the first term (31 March), the rest spread over the year.
            const int day = rng_.chance(55) ? rng_.below(std::min(days, 90)) : rng_.below(days);
            PlannedPayment p{QDate(year_, 1, 1).addDays(day), idgos, rng_.below(100),
                             rng_.chance(20) ? rng_.between(20, 80) : 0};
            plan.push_back(p);
            if (rng_.chance(10)) // a second visit later in the year
                plan.push_back({p.date.addDays(rng_.between(1, 120)), idgos, rng_.below(100), 0});
        }
        // The stable sort keeps entries of the same day in plan order, so the run stays the same
        // for the same seed.
        std::stable_sort(plan.begin(), plan.end(),
                         [](const PlannedPayment& a, const PlannedPayment& b) { return a.date < b.date; });
        say(QStringLiteral("payments: %1 planned").arg(plan.size()));
        int done = 0;
        // Typed numbers, unique within each series (orders and notes share theirs).
        int64_t nextCard = 5001, nextTransfer = 1001, nextOther = 1;
        for (const PlannedPayment& p : plan) {
            if (p.date > last)
                continue;
            // A taxpayer always pays at the same cashier, chosen by identifier modulo the number
            // of cashiers, so cashiers_ must not be empty.
            const DemoUser& cashier = cashiers_[size_t(p.idgos % int64_t(cashiers_.size()))];
            user_ = cashier.name;
            // Each stored payment moves the clock one minute on from 08:00, wrapping after 480
            // minutes, so times stay between 08:00 and 15:59.
            clock_ = QDateTime(p.date, QTime(8, 0).addSecs(60 * (done % 480)));
            collections::PaymentRequest request;
            request.user = cashier.name;
            request.badge = QStringLiteral("L-%1").arg(cashier.name.left(3));
            request.documentDate = p.date;
            // Draws 0–3 give a card (4 in 100), 4–6 a transfer and 7–8 a payment order. Draws 9
            // and 10 give a compensation note when one can be made below. Any other draw keeps the
            // request's default document.
            if (p.kind < 4) {
                request.document = collections::DocumentKind::Card;
                request.typedNumber = nextCard++;
            } else if (p.kind < 7) {
                request.document = collections::DocumentKind::Transfer;
                request.typedNumber = nextTransfer++;
            } else if (p.kind < 9) {
                request.document = collections::DocumentKind::PaymentOrder;
                request.typedNumber = nextOther++;
            }
            bool all = p.part == 0;
            std::vector<collections::TypedAmount> typed;
            const auto calc = collections::CalcOm(db_, settings_, p.idgos, p.date);
            // With no calculation for this taxpayer and day, the visit is skipped.
            if (!calc)
                continue;
            // A note always pays only its typed amounts.
            if (p.kind >= 9 && p.kind < 11 && compensation(*calc, typed)) {
                request.document = collections::DocumentKind::Note;
                request.typedNumber = nextOther++;
                all = false;
            } else if (!all) {
                partOf(*calc, p.part, typed);
                // With nothing owing, partOf types nothing, and the visit falls back to paying
                // all.
                if (typed.empty())
                    all = true;
            }
            // Paying all with no positive balance would have nothing to collect, so the visit is
            // skipped.
            if (all && calc->balance.total <= 0)
                continue;
            const auto result =
                collections::Pay(db_, counters_, settings_, values_, log_.get(), p.idgos, p.date, all, typed, request,
                                 year_);
            // A missing result or any outcome other than Stored counts as refused.
            if (!result || result->outcome != collections::PaymentOutcome::Stored) {
                ++summary_.refusedPayments;
                continue;
            }
            ++summary_.payments;
            if (request.document == collections::DocumentKind::Receipt)
                ++summary_.receipts;
            // Now and then the cashier took the wrong amount and cancels the document at once.
            if (rng_.chance(3)) {
                collections::ReceiptCancellation cancellation(db_, settings_, log_.get(), year_);
                // The confirmation callback agrees at once.
                const auto cancelled =
                    cancellation.Cancel(result->IDCHIT, {cashier.name, core::Rank::Cashier}, [] { return true; });
                if (cancelled.done())
                    ++summary_.cancellations;
            }
            if (++done % 500 == 0)
                say(QStringLiteral("payments: %1 stored").arg(done));
        }
    }

    // The cash register's days: every Friday each cashier takes the cash of the week to the
    // treasury; now and then the till gets change or pays a small expense.
    void cashOperations()
    {
        // The program folders are created and the temporary folder registered before the cash
        // register opens.
        folders_.createMissing();
        db_.registerFolder(folders_.temp.toStdString(), true);
        cashregister::CashRegister reg(db_, counters_, folders_, year_);
        if (!reg.Open())
            throw std::runtime_error("demo: the cash register cannot be opened");
        const QDate last = LastPaymentDay(today_, year_);
        int64_t number = 0;
        // An operation that CheckOperation objects to is dropped. An accepted one is stored at
        // 16:00 under that cashier's name and counted.
        auto add = [&](const QDate& day, const DemoUser& cashier, cashregister::OperationType type, const QString& text,
                       int64_t amount) {
            cashregister::OperationInput in;
            in.NR = ++number;
            in.DATAI = day;
            in.DOCJUS = text;
            in.type = type;
            in.amount = amount;
            if (cashregister::CheckOperation(in, year_))
                return;
            user_ = cashier.name;
            clock_ = QDateTime(day, QTime(16, 0));
            reg.Add(in, cashier.name);
            ++summary_.cashOperations;
        };
        for (QDate day(year_, 1, 1); day <= last; day = day.addDays(1)) {
            // Saturdays and Sundays are skipped.
            if (day.dayOfWeek() > 5)
                continue;
            for (const DemoUser& cashier : cashiers_) {
                if (rng_.chance(2))
                    add(day, cashier, cashregister::OperationType::Incasare, QStringLiteral("Alimentare casa"),
                        rng_.between(1, 5) * 100);
                if (rng_.chance(2))
                    add(day, cashier, cashregister::OperationType::Plata, QStringLiteral("Cheltuieli posta"),
                        rng_.between(5, 60));
                // Cash is deposited only on Fridays and on the last payment day, so the final
                // part-week is also emptied.
                if (day.dayOfWeek() != 5 && day != last)
                    continue;
                // The day's carry-forward for this cashier is the cash in the till; all of it is
                // deposited when positive.
                const int64_t cash = reg.Day(day, cashier.name).carryForward();
                if (cash > 0)
                    add(day, cashier, cashregister::OperationType::Plata,
                        QStringLiteral("Depunere numerar la trezorerie"), cash);
            }
        }
        reg.Close();
    }

    // A part payment: each row paid up to `percent` of what it owes, whole rows first.
    static void partOf(const collections::CalcResult& calc, int percent, std::vector<collections::TypedAmount>& typed)
    {
        using T = collections::TypedAmount::Table;
        // Each owing row pays percent of its balance, at least 1: 250 at 40 percent gives 100,
        // while 2 at 20 percent gives 0 and is raised to 1.
        for (const auto& r : calc.balance.impozite)
            if (r.DEPLATA > 0)
                typed.push_back({T::Impozite, r.IDRES, std::max<int64_t>(1, r.DEPLATA * percent / 100)});
        // Of several rows only the first 1 + n/2 stay: five rows keep three, two rows keep both.
        if (typed.size() > 1)
            typed.resize(1 + typed.size() / 2);
    }

    // A compensation note: a credit on one yearly group moved to what another group owes.
    static bool compensation(const collections::CalcResult& calc, std::vector<collections::TypedAmount>& typed)
    {
        using T = collections::TypedAmount::Table;
        const collections::ImpoziteRow* credit = nullptr;
        const collections::ImpoziteRow* due = nullptr;
        for (const auto& r : calc.balance.impozite) {
            // The first credit and the first amount due in list order are taken.
            if (r.DEPLATA < 0 && !credit)
                credit = &r;
            else if (r.DEPLATA > 0 && !due)
                due = &r;
        }
        if (!credit || !due)
            return false;
        // The smaller side sets the amount: a credit of -30 and 50 due give -30 on the credit row
        // and +30 on the due row.
        const int64_t amount = std::min(-credit->DEPLATA, due->DEPLATA);
        typed = {{T::Impozite, credit->IDRES, -amount}, {T::Impozite, due->IDRES, amount}};
        return true;
    }

    DemoOptions options_;
    int year_;
    Rng rng_;
    QDate today_;
    storage::Database db_;
    db::Settings settings_;
    db::Counters counters_;
    core::AdminValues values_;
    core::AdminSettings admin_;
    base::Folders folders_;
    QString user_ = QString::fromLatin1(kAdminName);
    QDateTime clock_;
    std::unique_ptr<core::ActivityLog> log_;
    std::unique_ptr<reg::Buildings> buildings_;
    std::vector<Zone> zones_;
    std::vector<int> villageWeights_;
    std::vector<DemoUser> cashiers_;
    std::vector<int64_t> ids_;
    QStringList levyNames_;
    int serial_ = 0;
    std::set<QString> usedCodes_;
    DemoSummary summary_;
};

} // namespace

const std::vector<DemoUser>& DemoUsers()
{
    static const std::vector<DemoUser> users = {
        // The login field turns every typed letter into a capital, so passwords are stored so.
        {QStringLiteral("ADMIN"), QStringLiteral("ADMIN1"), QStringLiteral("ADMIN"), QString()},
        {QStringLiteral("ELENA"), QStringLiteral("ELENA1"), QStringLiteral("OPERATOR DE ROL"), QString()},
        {QStringLiteral("MARIA"), QStringLiteral("MARIA1"), QStringLiteral("CASIER"), QStringLiteral("VM")},
        {QStringLiteral("ION"), QStringLiteral("ION1"), QStringLiteral("CASIER"), QStringLiteral("VMB")},
    };
    return users;
}

QDate LastPaymentDay(const QDate& today, int fiscalYear)
{
    // Gives the year's last day when today is past the fiscal year and its first day when today is
    // before it. Within the year it gives yesterday, but never before the first of January, so a
    // today of the first of January gives that day itself.
    if (today.year() > fiscalYear)
        return QDate(fiscalYear, 12, 31);
    if (today.year() < fiscalYear)
        return QDate(fiscalYear, 1, 1);
    return std::max(QDate(fiscalYear, 1, 1), today.addDays(-1));
}

QString MakeCnp(const QDate& birth, bool male, int county, int serial)
{
    // The first digit follows century and sex: 1 or 2 before 2000, 5 or 6 from 2000, the lower
    // digit for men.
    const int first = birth.year() >= 2000 ? (male ? 5 : 6) : (male ? 1 : 2);
    // Twelve digits: the first digit, two digits each of year, month, day and county, then a
    // three-digit serial. A man born on day 7 of month 3 of a year ending in 68, county 12, serial
    // 45, gives 168030712045.
    const QString stem = QStringLiteral("%1%2%3%4%5%6")
                             .arg(first)
                             .arg(birth.year() % 100, 2, 10, QLatin1Char('0'))
                             .arg(birth.month(), 2, 10, QLatin1Char('0'))
                             .arg(birth.day(), 2, 10, QLatin1Char('0'))
                             .arg(county % 100, 2, 10, QLatin1Char('0'))
                             .arg(serial % 1000, 3, 10, QLatin1Char('0'));
    // The first check digit from 0 to 9 that CnpCorect accepts completes the code; with none, a
    // logic_error is thrown.
    for (int check = 0; check <= 9; ++check) {
        const QString code = stem + QString::number(check);
        if (reg::CnpCorect(code))
            return code;
    }
    throw std::logic_error("demo: no check digit makes a valid personal code of " + stem.toStdString());
}

QString MakeFiscalCode(int64_t number, int digits)
{
    if (digits < 3 || digits > 10)
        throw std::invalid_argument("demo: a fiscal code has 3 to 10 digits");
    // limit is 10 to the power digits − 1, and the stem runs from limit/10 to limit − 1, one digit
    // short of the code. For 8 digits, number 1234567 gives 1000000 + 1234567 % 9000000 = 2234567,
    // and the check digit makes eight.
    int64_t limit = 1;
    for (int i = 1; i < digits; ++i)
        limit *= 10;
    // The leading digit is never 0, so the code keeps its length.
    const QString stem = QString::number(limit / 10 + number % (limit - limit / 10));
    for (int check = 0; check <= 9; ++check) {
        const QString code = stem + QString::number(check);
        if (base::ValidFiscalCode(code))
            return code;
    }
    throw std::logic_error("demo: no check digit makes a valid fiscal code of " + stem.toStdString());
}

DemoSummary BuildDemoCommune(const QString& dataFolder, const DemoOptions& options)
{
    // Fewer than one taxpayer is refused before the folder is touched.
    if (options.taxpayers < 1)
        throw std::invalid_argument("demo: at least one taxpayer is needed");
    Builder builder(dataFolder, options);
    return builder.run();
}

} // namespace lirma::demo
