/*
 * Produces fiscal certificates for a taxpayer and the texts that go into them. Property comes from
 * the assessment pages, buildings and vehicles, and debts from a collections balance. When chosen,
 * parcels come from the tables of a separate agricultural register folder. IssueCertificate reads
 * all of this first, then within one transaction draws the number, inserts the CertFisc row and
 * fills an RTF template by key pairs, in two passes when a parcel table must be inserted; the
 * commit comes only after the document is written. Afterwards the purpose joins the shared
 * purposes file, and the fee and register choice are stored as defaults.
 */
#include "certificates/certificate.h"

#include "certificates/certificate_texts.h"

#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "db/counters.h"
#include "db/settings.h"
#include "documents/rtf_replace.h"
#include "documents/rtf_table.h"
#include "platform/base/atomic_file.h"
#include "platform/base/dates.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/codepage/cp1250.h"
#include "platform/ini/ini.h"
#include "platform/interaction/interaction.h"
#include "platform/storage/qt_values.h"
#include "register/taxpayer_row.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <filesystem>

namespace lirma::certificates {

namespace {

using base::Decimal;

// Two decimals, used for areas and taxable values alike.
QString amount(const Decimal& d) { return d.toQString(2); }
QString adminText(const core::AdminValues& admin, const QString& name) { return admin.text(name); }

// Zone and rank of a classification column k (1..6) of the land inside (TIZ/TIR) or outside (TEZ/TER).
QString zoneOf(const core::AdminValues& a, bool inside, int k)
{
    // For example inside with k=3 reads the admin value TIZ3, and outside with k=2 reads TEZ2.
    return adminText(a, QStringLiteral("%1%2").arg(inside ? QStringLiteral("TIZ") : QStringLiteral("TEZ")).arg(k));
}
QString rankOf(const core::AdminValues& a, bool inside, int k)
{
    return adminText(a, QStringLiteral("%1%2").arg(inside ? QStringLiteral("TIR") : QStringLiteral("TER")).arg(k));
}

bool stillOwned(const assessment::BuildingRow& b)
{
    // A building counts as owned when it has no exit date or one before 1910, so such dates do not
    // end ownership.
    return !b.DATAOUT.isValid() || b.DATAOUT < QDate(1910, 1, 1);
}

Decimal taxableValue(const assessment::BuildingRow& b, assessment::PersonType person, const core::AdminValues& admin,
                     int fiscalYear)
{
    // The whole building tax is computed, with settings rebuilt from the admin values on every
    // call, and only its taxable value is kept.
    return assessment::ComputeBuildingTax(b, person, assessment::BuildingTaxSettings::FromAdmin(admin), fiscalYear)
        .taxableValue;
}

QString destination(int d)
{
    const QStringList& list = text::Destinations();
    // Destinations are numbered from 1; 0 or a number past the list gives an empty text.
    return d >= 1 && d <= list.size() ? list[d - 1] : QString();
}

bool residential(const assessment::BuildingRow& b) { return b.TIPC == QLatin1String("R"); }

// The list's entry of a building.
QString buildingEntry(const assessment::BuildingRow& b, assessment::PersonType person, const core::AdminValues& admin,
                      int fiscalYear)
{
    QString s = QStringLiteral("cladire");
    if (b.MIXTA == QLatin1String("X"))
        s += QStringLiteral(" mixta");
    s += residential(b) ? QStringLiteral(" rezidentiala") : QStringLiteral(" nerezidentiala");
    if (!b.ADRESA.trimmed().isEmpty())
        s += QStringLiteral(", adresa ") + b.ADRESA.trimmed() + QLatin1Char(',');
    s += destination(b.DESTINATIE);
    const QString value = amount(taxableValue(b, person, admin, fiscalYear));
    // Non-residential buildings and every building of a legal person print only the value;
    // residential buildings of others also print year, material and area.
    if (!residential(b) || person == assessment::PersonType::Juridica) {
        s += QStringLiteral(" cu valoarea impozabila de ") + value + QStringLiteral(" lei");
    } else {
        s += QStringLiteral(", din anul ") + QString::number(b.ANUL);
        s += b.CODMAT != 0 ? QStringLiteral(", din lemn/caramida nearsa") : QStringLiteral(", din beton/caramida arsa");
        s += QStringLiteral(", avand suprafata construita desfasurata de ") + amount(b.SUPRAFD) + QStringLiteral(" mp");
        s += QStringLiteral(" si valoarea impozabila de ") + value + QStringLiteral(" lei");
    }
    return s;
}

QString vehicleText(const reg::Vehicle& v, const QString& fuelLabel)
{
    QString type = v.tipAuto.trimmed();
    // The plural type name is turned singular for the sentence.
    if (type == QLatin1String("Autoturisme"))
        type = QStringLiteral("Autoturism");
    QString s = type;
    if (!v.marca.trimmed().isEmpty())
        s += QStringLiteral(" marca ") + v.marca.trimmed();
    if (!v.combus.trimmed().isEmpty())
        s += fuelLabel + v.combus.trimmed();
    if (v.anulF > 0)
        s += QStringLiteral(" anul fab. ") + QString::number(v.anulF);
    // Capacity is printed even when zero, unlike the other parts, which are left out when empty.
    s += QStringLiteral(" capacitate ") + QString::number(v.capacit) + QStringLiteral(" cmc");
    if (!v.serie.trimmed().isEmpty())
        s += QStringLiteral(" serie sasiu ") + v.serie.trimmed();
    if (!v.serieM.trimmed().isEmpty())
        s += QStringLiteral(" serie motor ") + v.serieM.trimmed();
    return s;
}

bool isLandEntry(const QString& e)
{
    // Recognises by wording the land entries that PropertyEntries builds, so LandSentence can pick
    // them out of the full list.
    return e.contains(QLatin1String("intravilan")) || e.contains(QLatin1String("extravilan")) ||
           e.contains(QLatin1String("curti"));
}

// The shortest decimal form of a whole amount: the lei themselves.
QString lei(int64_t v) { return QString::number(v); }

} // namespace

QStringList PropertyEntries(const assessment::TaxpayerAssets& assets, const std::vector<reg::Vehicle>& vehicles,
                            const core::AdminValues& admin, int fiscalYear)
{
    QStringList out;
    // Every classification column of the page counts, the sixth (F) too: land kept there is owned as well.
    const QString inside = QStringLiteral("ABCDEF");
    // For k=3 the key is CCC and the zone and rank come from TIZ3 and TIR3.
    for (int k = 1; k <= 6; ++k) {
        const Decimal cc = assets.pag4.value(QStringLiteral("CC") + inside[k - 1]);
        if (cc.sign() > 0)
            out << QStringLiteral("teren curti cu constructii zona ") + zoneOf(admin, true, k) + QStringLiteral(" rang ") +
                       rankOf(admin, true, k) + QStringLiteral(", cu suprafata de ") + amount(cc) + QStringLiteral(" mp");
    }
    const QStringList insideNames = text::InsideCategories();
    for (int r = 1; r <= 8; ++r)
        for (int k = 1; k <= 6; ++k) {
            // Keys run from AL1A to AL8F; r picks the category name and k the zone column, e.g.
            // r=2, k=3 reads AL2C.
            const Decimal al = assets.pag4.value(QStringLiteral("AL%1%2").arg(r).arg(inside[k - 1]));
            if (al.sign() > 0)
                out << insideNames[r - 1] + QStringLiteral(" intravilan, cu suprafata de ") + amount(al) +
                           QStringLiteral(" ha,") + QStringLiteral(" incadrat in zona ") + zoneOf(admin, true, k) +
                           QStringLiteral(" rangul ") + rankOf(admin, true, k);
        }
    const QStringList outsideNames = text::OutsideCategories();
    // Outside land uses only the first five columns, A to E, of pag1, e.g. n=10, k=2 reads L10B.
    for (int n = 1; n <= 11; ++n)
        for (int k = 1; k <= 5; ++k) {
            const Decimal l = assets.pag1.value(QStringLiteral("L%1%2").arg(n).arg(inside[k - 1]));
            if (l.sign() > 0)
                out << outsideNames[n - 1] + QStringLiteral(" extravilan, cu suprafata de ") + amount(l) +
                           QStringLiteral(" ha") + QStringLiteral(" incadrat in zona ") + zoneOf(admin, false, k) +
                           QStringLiteral(" rangul ") + rankOf(admin, false, k);
        }
    const auto person = assessment::PersonTypeOf(assets.taxpayer.tip);
    // Every building is listed here, including ones no longer owned; only BuildingsSentence skips
    // those.
    for (const assessment::BuildingRow& b : assets.buildings)
        out << buildingEntry(b, person, admin, fiscalYear);
    // Vehicles without a type are skipped.
    for (const reg::Vehicle& v : vehicles)
        if (!v.tipAuto.trimmed().isEmpty())
            out << vehicleText(v, QStringLiteral(" combustibil: "));
    return out;
}

QString BuildingsSentence(const assessment::TaxpayerAssets& assets, const core::AdminValues& admin, int fiscalYear)
{
    const auto person = assessment::PersonTypeOf(assets.taxpayer.tip);
    QStringList parts;
    for (const assessment::BuildingRow& b : assets.buildings) {
        if (!stillOwned(b))
            continue;
        QString s = QStringLiteral("Cladire");
        if (b.MIXTA == QLatin1String("X"))
            s += QStringLiteral(" mixta");
        const QString value = amount(taxableValue(b, person, admin, fiscalYear));
        // The wording differs from buildingEntry: the address comes last and the material text is
        // taken from the shared texts.
        if (!residential(b)) {
            s += QStringLiteral(" nerezidentiala") + QStringLiteral(" cu valoarea impozabila de ") + value +
                 QStringLiteral(" lei");
        } else {
            s += QStringLiteral(" rezidentiala") + destination(b.DESTINATIE);
            if (person == assessment::PersonType::Juridica) {
                s += QStringLiteral(" cu valoarea impozabila de ") + value + QStringLiteral(" lei");
            } else {
                s += QStringLiteral(", din anul ") + QString::number(b.ANUL) + QStringLiteral(", ") +
                     (b.CODMAT == 0 ? text::SolidMaterial() : text::OtherMaterial()) +
                     QStringLiteral(", avand suprafata construita desfasurata de ") + amount(b.SUPRAFD) +
                     QStringLiteral(" mp") + QStringLiteral(" si valoarea impozabila de ") + value +
                     QStringLiteral(" lei");
            }
        }
        if (!b.ADRESA.trimmed().isEmpty())
            s += QStringLiteral(" situata in ") + b.ADRESA.trimmed();
        parts << s;
    }
    // Several buildings are joined with "; ", and none gives the NoBuildings text.
    return parts.isEmpty() ? text::NoBuildings() : parts.join(QStringLiteral("; "));
}

QString LandSentence(const QStringList& entries)
{
    QStringList land;
    for (const QString& e : entries)
        if (isLandEntry(e))
            land << e;
    return land.isEmpty() ? text::NoLand() : land.join(QStringLiteral("; "));
}

QString VehicleSentence(const reg::Vehicle& v) { return vehicleText(v, QStringLiteral(" combustibil ")); }

QString UnregisteredSentence(const assessment::PageRow& pag6)
{
    QString s;
    // VN1 to VN10 each hold the capacity of one unregistered car and VN11 a count of cars of
    // unknown capacity, e.g. VN1=1400 gives "autoturism neinmatriculat cu cap.1400 cmc; ".
    for (int n = 1; n <= 10; ++n) {
        const int64_t cmc = pag6.whole(QStringLiteral("VN%1").arg(n));
        if (cmc > 0)
            s += QStringLiteral("autoturism neinmatriculat cu cap.") + QString::number(cmc) + QStringLiteral(" cmc; ");
    }
    const int64_t unknown = pag6.whole(QStringLiteral("VN11"));
    if (unknown > 0)
        s += QStringLiteral("autoturisme neinmatriculate cu cap.neevidentiata:") + QString::number(unknown) +
             QStringLiteral(" buc.");
    return s.isEmpty() ? text::NoUnregistered() : s;
}

QString Addressing(const QString& tip, const QString& cnp)
{
    // Any type other than FIZICA is addressed as a legal person; a natural person whose code is
    // empty or starts with 1 or 5 gets "domnul", any other "doamna".
    if (tip != QLatin1String("FIZICA"))
        return QStringLiteral("persoana juridica");
    const QString c = cnp.trimmed();
    if (c.isEmpty() || c.startsWith(QLatin1Char('1')) || c.startsWith(QLatin1Char('5')))
        return QStringLiteral("domnul");
    return QStringLiteral("doamna");
}

std::vector<DebtLine> CertificateDebtLines(const collections::Balance& balance)
{
    std::vector<DebtLine> out;
    // Each balance row gives one line: taxes sum arrears, current and penalties, debits carry no
    // arrears and charges no penalties.
    for (const collections::ImpoziteRow& r : balance.impozite)
        out.push_back({r.GRUPA, r.CUR1, r.RAM1, r.MAJOR1, r.RAM1 + r.CUR1 + r.MAJOR1});
    for (const collections::DebiteRow& r : balance.debite)
        out.push_back({r.GRUPA, r.SUMAC, 0, r.MAJOR, r.SUMAC + r.MAJOR});
    for (const collections::TaxeRow& r : balance.taxe)
        out.push_back({r.GRUPA, r.CUR1, r.REST1, 0, r.REST1 + r.CUR1});
    return out;
}

int64_t DebtTotal(const std::vector<DebtLine>& lines)
{
    int64_t t = 0;
    for (const DebtLine& l : lines)
        t += l.total;
    return t;
}

std::optional<AgriculturalLand> ReadAgriculturalLand(const QString& folder, const QString& role, const QString& village,
                                                     int fiscalYear, QString* error)
{
    try {
        // A folder name under two characters or one that is not a directory, and any of the three
        // tables missing, are thrown so they end in the catch like a failing query.
        if (folder.trimmed().size() < 2 || !QFileInfo(folder).isDir())
            throw storage::StorageError("no folder");
        storage::Database ra(std::filesystem::path(folder.toStdString()));
        for (const char* t : {"Identificare", "Volume", "Cap2B"})
            if (!ra.tableExists(t))
                throw storage::StorageError(std::string("missing ") + t);
        AgriculturalLand land;
        // Only the household of the same village and role: a role repeats across villages.
        const storage::ResultSet h = ra.query(
            "SELECT A.IDID FROM Identificare A JOIN Volume B ON A.IDVOL = B.IDVOL "
            "WHERE TRIM(A.ROL) = ? AND UPPER(TRIM(B.LOCALIT)) = ? ORDER BY A.IDID",
            {storage::TextValue(role.trimmed()), storage::TextValue(village.trimmed().toUpper())});
        // No household for this role and village still succeeds, with household not set here and
        // no parcels.
        if (h.empty())
            return land;
        land.household = true;
        // Only the first matching household, the lowest IDID, is used, and only its rows of the
        // fiscal year.
        const storage::ResultSet p =
            ra.query("SELECT RAND, TARLA, NRTARLA, NRPARC, NRCAD, BLOCF, CATEG, SUPIN, SUPEX FROM Cap2B "
                     "WHERE IDID = ? AND ANUL = ? ORDER BY RAND",
                     {h.rows[0][0], int64_t(fiscalYear)});
        for (const auto& r : p.rows) {
            Parcel x;
            x.rand = storage::WholeOf(r[0]);
            x.tarla = storage::TextOf(r[1]);
            x.nrTarla = storage::TextOf(r[2]);
            x.nrParc = storage::TextOf(r[3]);
            x.nrCad = storage::TextOf(r[4]);
            x.blocF = storage::TextOf(r[5]);
            x.categ = storage::WholeOf(r[6]);
            x.supIn = storage::DecimalOf(r[7]);
            x.supEx = storage::DecimalOf(r[8]);
            land.parcels.push_back(x);
        }
        return land;
    } catch (const std::exception& e) {
        // The message goes to error when one is given; nullopt tells the caller the register could
        // not be read.
        if (error)
            *error = QString::fromStdString(e.what());
        return std::nullopt;
    }
}

QStringList ParcelCells(const Parcel& p)
{
    const QStringList& categories = text::ParcelCategories();
    // Category numbers start at 1; outside the list the cell stays empty.
    const QString category = p.categ >= 1 && p.categ <= categories.size() ? categories[int(p.categ) - 1] : QString();
    // Square metres, rounded to whole ones, in hectares with at most four decimals.
    const int64_t m2 = (p.supIn + p.supEx).roundHalfAway();
    const QString ha = Decimal::fromUnits(m2).toQString();
    // The last cell says intravilan when any inside area is recorded, otherwise extravilan.
    return {p.tarla,  p.nrTarla, p.nrParc, p.nrCad, p.blocF,
            category, ha,        p.supIn.sign() > 0 ? QStringLiteral("intravilan") : QStringLiteral("extravilan")};
}

QStringList ReadPurposes(const QString& dataFolder)
{
    QFile f(QDir(dataFolder).filePath(text::PurposesFile()));
    // A missing or unreadable file gives an empty list, not an error.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    const QString all =
        QString::fromStdString(codepage::utf8FromCp1250(std::string_view(bytes.constData(), size_t(bytes.size()))));
    QStringList out;
    // Any of the three line endings splits; cleaned lines keep their order, and empty ones and
    // repeats are dropped.
    for (const QString& line : all.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const QString t = base::CleanSpaces(line);
        if (!t.isEmpty() && !out.contains(t))
            out << t;
    }
    return out;
}

bool SavePurpose(const QString& dataFolder, const QString& purpose, QString* why)
{
    const QString p = base::CleanSpaces(purpose);
    const QString path = QDir(dataFolder).filePath(text::PurposesFile());
    ini::IniLock lock(path);
    if (!lock.acquire()) {
        if (why)
            *why = lock.errorString();
        return false;
    }
    // Read again under the lock: another workstation may have added its purpose since the dialog opened.
    QStringList purposes = ReadPurposes(dataFolder);
    // An empty purpose or one already stored succeeds without writing anything.
    if (p.isEmpty() || purposes.contains(p))
        return true;
    purposes << p;
    // The whole list is written back in code page 1250 with CRLF after every line, and ReplaceFile
    // swaps it in for the old file.
    const std::string bytes = codepage::cp1250FromUtf8((purposes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toStdString());
    const base::ReplaceResult r = base::ReplaceFile(std::filesystem::path(path.toStdString()), bytes);
    if (!r.ok() && why)
        *why = QString::fromStdString(r.reason);
    return r.ok();
}

CertificateRequest DefaultRequest(core::Session& session, const QString& village, bool* registerSet)
{
    CertificateRequest r;
    // Both fields hold the peeked number, so IssueCertificate can tell a typed number from the
    // untouched proposal.
    r.proposedNumber = r.number = session.counters().PeekId(db::keys::CFNR);
    r.date = r.requestDate = r.receiptDate = session.today();
    r.property = text::AllProperties();
    r.place = village;
    const QStringList purposes = ReadPurposes(session.folders().data);
    r.purpose = purposes.isEmpty() ? QString() : purposes.first();
    r.fee = session.settings().read(db::keys::CFTAXAT);
    // The register folder setting needs at least two characters before the register option can be
    // on; registerSet reports whether it passes that check.
    const bool set = session.settings().read(db::keys::CALERA2020).trimmed().size() >= 2;
    r.fromAgriculturalRegister = set && session.settings().isOn(db::keys::CFDINRA);
    if (registerSet)
        *registerSet = set;
    return r;
}

void CertificateCancelled(core::Session& session, bool fromAgriculturalRegister)
{
    // Stored so the next request offers the same register choice.
    session.settings().write(db::keys::CFDINRA, fromAgriculturalRegister ? QStringLiteral("DA") : QStringLiteral("NU"));
}

void EnsureCertificateTable(storage::Database& db)
{
    // An existing table is left as it is, whatever its fields.
    if (db.tableExists("CertFisc"))
        return;
    db.createTable("CertFisc", {storage::FieldDef::Decimal("NRCERT", 10, 0), storage::FieldDef::Date("DATACERT"),
                                storage::FieldDef::Decimal("IDGOS", 10, 0), storage::FieldDef::Char("ROL", 9),
                                storage::FieldDef::Char("NUMEP", 40), storage::FieldDef::Char("SATUL", 32),
                                storage::FieldDef::Char("SERVESTE", 100), storage::FieldDef::Decimal("TAXA", 6, 0),
                                storage::FieldDef::Decimal("TOTAL", 10, 0), storage::FieldDef::Char("UTILIZATOR", 20)});
}

std::vector<CertificateRecord> ReadCertificates(storage::Database& db, int64_t idgos)
{
    std::vector<CertificateRecord> out;
    // Without the table there is nothing to read, so an empty list is returned rather than an
    // error.
    if (!db.tableExists("CertFisc"))
        return out;
    const storage::ResultSet rs = db.query("SELECT NRCERT, DATACERT, IDGOS, ROL, NUMEP, SATUL, SERVESTE, UTILIZATOR, "
                                           "TAXA, TOTAL FROM CertFisc WHERE IDGOS = ? ORDER BY NRCERT",
                                           {idgos});
    for (const auto& r : rs.rows)
        out.push_back({storage::WholeOf(r[0]), storage::DateOf(r[1]), storage::WholeOf(r[2]), storage::TextOf(r[3]),
                       storage::TextOf(r[4]), storage::TextOf(r[5]), storage::TextOf(r[6]), storage::TextOf(r[7]),
                       storage::WholeOf(r[8]), storage::WholeOf(r[9])});
    return out;
}

namespace {

void fail(const QString& message) { ui::ShowMessage(text::MessageTitle(), message, ui::BtnOk, ui::KindEroare); }

void addDebtPairs(documents::TRTFReplace& rtf, const std::vector<DebtLine>& lines)
{
    int n = 1;
    for (const DebtLine& l : lines) {
        rtf.AddPair(QStringLiteral(".DEN%1.").arg(n), l.name);
        rtf.AddPair(QStringLiteral(".C%1.").arg(n), lei(l.current));
        rtf.AddPair(QStringLiteral(".R%1.").arg(n), lei(l.arrears));
        rtf.AddPair(QStringLiteral(".M%1.").arg(n), lei(l.penalties));
        rtf.AddPair(QStringLiteral(".T%1.").arg(n), lei(l.total));
        ++n;
    }
    // Keys run from 1 to 15, and those past the last debt line print "-", e.g. with three lines
    // keys 4 to 15 get "-"; more than 15 lines are all added.
    for (; n <= 15; ++n)
        for (const char* k : {".DEN%1.", ".C%1.", ".R%1.", ".M%1.", ".T%1."})
            rtf.AddPair(QString::fromLatin1(k).arg(n), QStringLiteral("-"));
}

} // namespace

std::optional<IssuedCertificate> IssueCertificate(core::Session& session, int64_t idgos, CertificateRequest request,
                                                  const collections::Balance& balance)
{
    storage::Database& db = session.database();
    const std::optional<assessment::TaxpayerAssets> assets = assessment::ReadTaxpayerAssets(db, idgos);
    const std::optional<reg::Taxpayer> taxpayer = reg::ReadTaxpayer(db, idgos);
    // Either one missing means nothing is issued and no number is consumed.
    if (!assets || !taxpayer)
        return std::nullopt;
    const int year = session.fiscalYear();
    const core::AdminValues& admin = session.admin();
    // Natural persons and others use different templates, both expected in the data folder.
    const QString templateName = taxpayer->naturalPerson() ? QStringLiteral("CFiscal4.rtf") : QStringLiteral("CFiscalPJ.rtf");
    const QString source = QDir(session.folders().data).filePath(templateName);
    if (!QFileInfo::exists(source)) {
        fail(text::MissingTemplate(templateName));
        return std::nullopt;
    }

    // The register's parcels before any number is drawn: without its tables nothing is issued.
    std::optional<AgriculturalLand> land;
    if (request.fromAgriculturalRegister) {
        const QString folder = session.settings().read(db::keys::CALERA2020);
        QString why;
        land = ReadAgriculturalLand(folder, taxpayer->rol, taxpayer->satul, year, &why);
        if (!land) {
            fail(text::MissingAgriculturalRegister(folder));
            // The register choice is stored as on even though this certificate is not issued.
            CertificateCancelled(session, true);
            return std::nullopt;
        }
    }

    const std::vector<reg::Vehicle> vehicles = reg::ReadVehicles(db, idgos);
    const QStringList entries = PropertyEntries(*assets, vehicles, admin, year);
    request.property = base::CleanSpaces(request.property);
    // An unparseable fee counts as zero and decimals are cut off, e.g. "12.75" is printed and
    // stored as 12.
    const QString fee = QString::number(base::Decimal::parse(request.fee).value_or(base::Decimal()).trunc());
    const std::vector<DebtLine> lines = CertificateDebtLines(balance);

    IssuedCertificate issued;
    issued.lines = lines;
    issued.total = DebtTotal(lines);

    EnsureCertificateTable(db);
    {
        storage::Transaction tx(db);
        // The stored number is consumed whatever was typed; a number typed over the proposed one is printed.
        const int64_t drawn = session.counters().NextId(db::keys::CFNR).toLongLong();
        const auto typed = db::parseWhole(request.number);
        // For example with 105 proposed, typing 105 prints the drawn number, while typing 200
        // prints 200 and the counter still advances.
        issued.number = typed && request.number.trimmed() != request.proposedNumber.trimmed() ? *typed : drawn;
        // The row is written before the document; the commit below is reached only when the
        // document is finished, and every early return skips it.
        db.exec("INSERT INTO CertFisc (NRCERT, DATACERT, IDGOS, ROL, NUMEP, SATUL, SERVESTE, TAXA, TOTAL, UTILIZATOR) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {issued.number, storage::DateValue(request.date), idgos, storage::TextValue(taxpayer->rol),
                 storage::TextValue(taxpayer->numep), storage::TextValue(taxpayer->satul),
                 storage::TextValue(base::CleanSpaces(request.purpose)), int64_t(fee.toLongLong()), issued.total,
                 storage::TextValue(session.user().name)});

        documents::TRTFReplace rtf;
        rtf.setRTFSursa(source);
        rtf.setRTFDest(base::NextTempFile(session.folders(), QStringLiteral("Cert"), QStringLiteral(".rtf")));
        if (!rtf.BeginDocument())
            return std::nullopt;
        namespace an = core::admin_names;
        rtf.AddPair(QStringLiteral("[JUDET]"), admin.text(QString::fromLatin1(an::JudetulLab)));
        rtf.AddPair(QStringLiteral("[PRIMARIA]"), admin.text(QString::fromLatin1(an::PrimariaLab)));
        rtf.AddPair(QStringLiteral("[PRIMAR]"), admin.text(QString::fromLatin1(an::PrimarLab)));
        rtf.AddPair(QStringLiteral("[COMUNA]"), admin.text(QString::fromLatin1(an::LocalitateaLab)));
        rtf.AddPair(QStringLiteral("[CUI]"), admin.text(QString::fromLatin1(an::CUILab)));
        rtf.AddPair(QStringLiteral("[CNP]"), taxpayer->cnp.trimmed());
        rtf.AddPair(QStringLiteral("[DL]"), Addressing(taxpayer->tip, taxpayer->cnp));
        rtf.AddPair(QStringLiteral("[NUMEP]"), taxpayer->numep);
        rtf.AddPair(QStringLiteral("[ADRESA]"), base::FormatAddress(taxpayer->strada, taxpayer->adresa));
        rtf.AddPair(QStringLiteral("[ROL]"), taxpayer->rol);
        rtf.AddPair(QStringLiteral("[CERTNR]"), QString::number(issued.number));
        rtf.AddPair(QStringLiteral("[CERTDATA]"), base::FormatDate(request.date));
        rtf.AddPair(QStringLiteral("[CERENR]"), request.requestNumber.trimmed());
        rtf.AddPair(QStringLiteral("[CEREDATA]"), base::FormatDate(request.requestDate));
        rtf.AddPair(QStringLiteral("[CITIP]"), request.cardType);
        rtf.AddPair(QStringLiteral("[CISERIA]"), request.cardSeries.trimmed());
        rtf.AddPair(QStringLiteral("[CINR]"), request.cardNumber.trimmed());
        rtf.AddPair(QStringLiteral("[UTILIZATOR]"), session.user().name);
        rtf.AddPair(QStringLiteral("[SUPPOZ]"), request.place.trimmed());
        rtf.AddPair(QStringLiteral("[SERVESTE]"), base::CleanSpaces(request.purpose));
        rtf.AddPair(QStringLiteral("[TAXA]"), fee);
        rtf.AddPair(QStringLiteral("[CHITNR]"), request.receiptNumber.trimmed());
        rtf.AddPair(QStringLiteral("[CHITDATA]"), base::FormatDate(request.receiptDate));
        // The property text was cleaned above, so it is compared with the cleaned all-properties
        // text; that or an empty text prints the buildings sentence.
        const bool all = request.property == base::CleanSpaces(text::AllProperties()) || request.property.isEmpty();
        rtf.AddPair(QStringLiteral("[SUP]"), all ? BuildingsSentence(*assets, admin, year) : request.property);

        // True when the register was read and a household found, so a parcel table is inserted
        // even when that household has no parcels.
        const bool parcels = land && land->household;
        // The shipped templates have no "[AUTO]" line: there the vehicles follow the parcel table on a
        // line of their own, or the land sentence as with the tax records, so that none is left out.
        QFile templateFile(source);
        // The template is scanned in capitals, so any spelling of the key counts.
        const bool templateHasAuto =
            templateFile.open(QIODevice::ReadOnly) && templateFile.readAll().toUpper().contains("[AUTO]");
        templateFile.close();
        // Without the register the vehicles join the land key; with it they go to "[AUTO]" when
        // the template has it or a parcel table brings one.
        const bool vehiclesUnderAuto = land && (templateHasAuto || parcels);
        if (!land) {
            rtf.AddPair(QStringLiteral("[CAP2B]"), LandSentence(entries));
        } else if (!parcels) {
            rtf.AddPair(QStringLiteral("[CAP2B]"), text::NoLand());
        } else {
            // Two passes: the filled document keeps "[CAP2B]", which becomes a heading with the parcel
            // table after it; that document is then the template of the final one.
            if (!rtf.WriteBody() || !rtf.EndDocument())
                return std::nullopt;
            QFile first(rtf.RTFDest());
            if (!first.open(QIODevice::ReadOnly))
                return std::nullopt;
            QByteArray bytes = first.readAll();
            first.close();
            std::vector<QStringList> rows;
            // At least one row, so a table is built even for a household without parcels.
            const size_t count = std::max<size_t>(land->parcels.size(), 1);
            for (size_t r = 0; r < count; ++r) {
                QStringList cells;
                // Without parcels the one row keeps the placeholders of row 0, unfilled.
                const size_t number = land->parcels.empty() ? 0 : r + 1;
                // The leading space is part of each placeholder filled in the second pass.
                for (int c = 1; c <= 8; ++c)
                    cells << QStringLiteral(" [L%1C%2]").arg(number).arg(c);
                rows.push_back(cells);
            }
            documents::RtfTableLayout layout;
            // Eight right edges, one for each cell of the rows built above.
            layout.rightEdges = {2268, 3119, 4111, 5245, 6096, 7513, 8789, 10065};
            QByteArray insertion = documents::RtfTable(layout, text::ParcelHeader(), rows);
            // Mixed case: the values print as given (a key in capitals prints them in capitals).
            if (!templateHasAuto)
                insertion += "{\\pard\\plain\\qj\\li567\\sa40\\f0\\fs22 [Auto]\\par}\r\n";
            if (!documents::InsertAfterKey(bytes, QStringLiteral("[CAP2B]"), text::LandInOwnership(), insertion))
                return std::nullopt;
            // The first pass's file is overwritten in place with the inserted table, then becomes
            // the source of the second pass under a new temporary name.
            if (!first.open(QIODevice::WriteOnly | QIODevice::Truncate) || first.write(bytes) != bytes.size())
                return std::nullopt;
            first.close();
            rtf.setRTFSursa(rtf.RTFDest());
            rtf.setRTFDest(base::NextTempFile(session.folders(), QStringLiteral("Certif"), QStringLiteral(".rtf")));
            if (!rtf.BeginDocument())
                return std::nullopt;
            // Row keys start at 1 here, matching the row numbers given to the placeholders above.
            for (size_t r = 0; r < land->parcels.size(); ++r) {
                const QStringList cells = ParcelCells(land->parcels[r]);
                for (int c = 1; c <= 8; ++c)
                    rtf.AddPair(QStringLiteral("[L%1C%2]").arg(r + 1).arg(c), cells[c - 1]);
            }
        }
        int listed = 0;
        for (const reg::Vehicle& v : vehicles)
            if (v.owned() && !v.tipAuto.trimmed().isEmpty()) {
                // Only vehicles still owned and having a type are listed, each added as a separate
                // pair under the same key.
                rtf.AddPair(vehiclesUnderAuto ? QStringLiteral("[AUTO]") : QStringLiteral("[CAP2B]"), VehicleSentence(v));
                ++listed;
            }
        // Without vehicles an "[AUTO]" line prints empty.
        if (vehiclesUnderAuto && listed == 0)
            rtf.AddPair(QStringLiteral("[AUTO]"), QString());
        rtf.AddPair(QStringLiteral("[NEINMATRICULATE]"), UnregisteredSentence(assets->pag6));
        addDebtPairs(rtf, lines);
        // The same sum of the debt lines that was stored in the CertFisc row.
        rtf.AddPair(QStringLiteral("[TOTAL]"), QString::number(issued.total));
        if (!rtf.WriteBody() || !rtf.EndDocument())
            return std::nullopt;
        issued.document = rtf.RTFDest();
        tx.commit();
    }

    db::Settings& settings = session.settings();
    QString why;
    // A purpose that cannot be saved only warns: the transaction is committed and the certificate
    // is still returned.
    if (!SavePurpose(session.folders().data, request.purpose, &why))
        fail(text::PurposesNotSaved(why));
    // The fee as printed becomes the default for the next request.
    settings.write(db::keys::CFTAXAT, fee);
    CertificateCancelled(session, request.fromAgriculturalRegister);
    return issued;
}

} // namespace lirma::certificates
