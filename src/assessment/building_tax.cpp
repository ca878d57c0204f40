/*
 * Computes the building tax of one buildings row under Art. 457 to 460. Public helpers turn row
 * fields into the value per square metre, the zone and rank coefficient and the age factor, and
 * FromAdmin reads the rates and indexing switches from the administrator store.
 * detail::EvaluateBuildingTax is the single computation. It chooses one of three paths,
 * residential natural person, residential legal person or non-residential, and appends
 * calculation-sheet lines as it goes when it is given a list. ComputeBuildingTax calls it without
 * a list, so the returned figures and the printed ones cannot diverge.
 */
#include "assessment/building_tax.h"

#include "assessment/building_tax_internal.h"
#include "assessment/building_texts.h"
#include "assessment/exact_decimal.h"
#include "core/admin_values.h"
#include "core/inflation.h"
#include "platform/base/dates.h"
#include "platform/storage/storage.h"

namespace lirma::assessment {

namespace {

using base::Decimal;

// Decimal units are ten-thousandths (fromUnits(1000) is 0.1), so h hundredths become h × 100
// units: 75 gives 0.75.
Decimal hundredths(int64_t h) { return Decimal::fromUnits(h * 100); }

// Exact and case-sensitive: "da" or " DA" counts as no.
bool isYes(const QString& text) { return text == QLatin1String("DA"); }

// Art. 457 (6): zones A..D by rank 0..V, in hundredths.
constexpr int kZoneRank[4][6] = {
    {260, 250, 240, 230, 110, 105},
    {250, 240, 230, 220, 105, 100},
    {240, 230, 220, 210, 100, 95},
    {230, 220, 210, 200, 95, 90},
};

// Areas, factors and amounts are printed with two places; the value per square metre and the age
// reduction percentage with none.
QString fmt2(const ExactDecimal& v) { return v.text(2); }
QString fmt0(const ExactDecimal& v) { return v.text(0); }

// The figures of Art. 457 for one row.
struct Art457 {
    ExactDecimal area;
    ExactDecimal valuePerSqm;
    ExactDecimal coefficient; // after the block reduction
    bool inBlock = false;
    // Computed even when ANUL is 0, so the sheet then shows the fiscal year itself as the age,
    // while AgeFactor treats 0 as unknown and returns 1.
    int age = 0;
    ExactDecimal ageFactor;
    ExactDecimal inflationFactor; // 1 + I / 100
    ExactDecimal value;

    Art457(const BuildingRow& row, const ExactDecimal& inflationPercent, int fiscalYear)
        : area(row.SUPRAFD), valuePerSqm(ValuePerSquareMetre(row.DESTINATIE, row.CODMAT, row.CUUTIL)),
          coefficient(ZoneCoefficient(row.ZONA, row.RANG, isYes(row.APT8))), inBlock(isYes(row.APT8)),
          age(fiscalYear - row.ANUL), ageFactor(AgeFactor(row.ANUL, fiscalYear)),
          inflationFactor(inflationPercent.onePlusPercent())
    {
        // Example: 100 mp × 1000 × 1.00 × 2.30 × 0.90 = 207000 lei.
        value = area * valuePerSqm * inflationFactor * coefficient * ageFactor;
    }

    // " = area X value X (1 + I/100) X coefficient X age factor = V lei"
    QString productsLine() const
    {
        return QStringLiteral(" = ") + fmt2(area) + QStringLiteral(" X ") + fmt0(valuePerSqm) + QStringLiteral(" X ") +
               fmt2(inflationFactor) + QStringLiteral(" X ") + fmt2(coefficient) + QStringLiteral(" X ") +
               fmt2(ageFactor) + QStringLiteral(" = ") + fmt2(value) + QStringLiteral(" lei");
    }
};

// A valuation is valid up to its date plus `months`; a date that cannot be read was never made.
struct Valuation {
    QDate expiry;
    // Starts true, so an unreadable date counts as expired and leaves expiry invalid.
    bool expired = true;

    Valuation(const QDate& date, int months, int fiscalYear)
    {
        if (!date.isValid())
            return;
        expiry = date.addMonths(months);
        // Example: a valuation dated 2019-03-15 with 60 months expires on 2024-03-15. It is still
        // valid for fiscal year 2024, because 1 January is not after the expiry, and expired for
        // 2025.
        expired = QDate(fiscalYear, 1, 1) > expiry;
    }
};

QString dateText(const QDate& d) { return base::FormatDate(d); }

// " = V X R / 100 = T lei"
QString taxLine(const ExactDecimal& value, const ExactDecimal& ratePercent, const ExactDecimal& tax)
{
    return QStringLiteral(" = ") + fmt2(value) + QStringLiteral(" X ") + fmt2(ratePercent) +
           QStringLiteral(" / 100 = ") + fmt2(tax) + QStringLiteral(" lei");
}

const QString kSpace = QStringLiteral(" ");

} // namespace

PersonType PersonTypeOf(const QString& tip)
{
    // Trimmed, then compared case-sensitively: "fizica" gives a legal person.
    return tip.trimmed() == QLatin1String("FIZICA") ? PersonType::Fizica : PersonType::Juridica;
}

BuildingUse BuildingUseOf(const QString& tipc)
{
    const QString t = tipc.trimmed();
    // Lowercase "r" or "n" falls through to Other, which gets neither value nor tax.
    if (t.isEmpty() || t == QLatin1String("R"))
        return BuildingUse::Residential;
    if (t == QLatin1String("N"))
        return BuildingUse::NonResidential;
    return BuildingUse::Other;
}

Decimal ValuePerSquareMetre(int destinatie, int codmat, const QString& cuutil)
{
    const bool utilities = isYes(cuutil);
    const bool wood = codmat == 1;
    int value;
    // Destination 2 has its own figures: wood without utilities gives 75, non-wood with utilities
    // gives 200. Every other destination uses the larger set.
    if (destinatie == 2)
        value = wood ? (utilities ? 125 : 75) : (utilities ? 200 : 175);
    else
        value = wood ? (utilities ? 300 : 200) : (utilities ? 1000 : 600);
    Decimal v(value);
    // Destinations 3 and 4 scale the larger set: non-wood with utilities gives 1000 × 0.75 = 750
    // under 3 and 1000 × 0.50 = 500 under 4.
    if (destinatie == 3)
        v = v * hundredths(75);
    else if (destinatie == 4)
        v = v * hundredths(50);
    return v;
}

Decimal ZoneCoefficient(const QString& zona, int rang, bool inBlock)
{
    // An empty zone counts as "A"; the dialog offers only A..D and ranks 0..V, anything else
    // read from a table takes the first entry rather than an arbitrary one.
    const QString z = zona.trimmed().toUpper();
    // "c" becomes "C", zone 2. "E" gives 4, and any character before 'A' gives a negative number;
    // both fall back to 0.
    int zone = z.isEmpty() ? 0 : z.at(0).unicode() - 'A';
    if (zone < 0 || zone > 3)
        zone = 0;
    const int rank = rang >= 0 && rang <= 5 ? rang : 0;
    // Example: zone "B", rank 2, in a block: 230 − 10 = 220 hundredths, a coefficient of 2.20.
    return hundredths(kZoneRank[zone][rank] - (inBlock ? 10 : 0));
}

Decimal AgeFactor(int yearFinished, int fiscalYear)
{
    // A year of 0 means the year is unknown, so there is no reduction.
    if (yearFinished == 0)
        return Decimal(1);
    const int age = fiscalYear - yearFinished;
    // Checked from the oldest band down. Finished in 1970 with fiscal year 2024 gives age 54,
    // which gives 0.70.
    if (age >= 100)
        return hundredths(50);
    if (age >= 50)
        return hundredths(70);
    if (age >= 30)
        return hundredths(90);
    return Decimal(1);
}

BuildingTaxSettings BuildingTaxSettings::FromAdmin(const core::AdminValues& values)
{
    namespace n = core::admin_names;
    BuildingTaxSettings s;
    // Passing the current member as fallback keeps the struct's default when the store has no
    // number under that name.
    auto number = [&values](const char* name, Decimal fallback) {
        return values.number(QString::fromLatin1(name)).value_or(fallback);
    };
    s.cotaCRPF = number(n::CotaCRPF, s.cotaCRPF);
    s.cotaCNPF = number(n::CotaCNPF, s.cotaCNPF);
    s.cotaCRPJ = number(n::CotaCRPJ, s.cotaCRPJ);
    s.cotaCNPJ = number(n::CotaCNPJ, s.cotaCNPJ);
    s.majHCL = number(n::MajHCL, s.majHCL);
    s.rataInf = number(n::RataInfE, s.rataInf);
    // The years are truncated toward zero. With no number, evalPJAni stays 5.
    if (const auto years = values.number(QString::fromLatin1(n::EvalPJAni)))
        s.evalPJAni = int(years->trunc());
    s.indexResidentialFizica = values.isChecked(QString::fromLatin1(n::RataInfPFR));
    s.indexNonResidentialFizica = values.isChecked(QString::fromLatin1(n::RataInfPFN));
    s.indexJuridica = values.isChecked(QString::fromLatin1(n::RataInfPJ));
    return s;
}

BuildingTax ComputeBuildingTax(const BuildingRow& row, PersonType person, const BuildingTaxSettings& settings,
                               int fiscalYear)
{
    return detail::EvaluateBuildingTax(row, person, settings, fiscalYear, nullptr);
}

namespace detail {

// Appends to sheet only when it is non-null. Every branch fills value, ratePercent and tax; only
// the closing lines of the sheet are shared by all paths.
BuildingTax EvaluateBuildingTax(const BuildingRow& row, PersonType person, const BuildingTaxSettings& s, int fiscalYear,
                                QStringList* sheet)
{
    BuildingTax out;
    out.person = person;
    out.use = BuildingUseOf(row.TIPC);
    // A building entered in the fiscal year, or dated later, is taxed from the year after its entry.
    out.enteredThisYear = row.DATAIN.isValid() && row.DATAIN.year() >= fiscalYear;
    const bool fizica = person == PersonType::Fizica;

    // Every sheet line goes through this lambda, so a null sheet skips printing without touching
    // any figure.
    auto line = [sheet](const QString& text) {
        if (sheet)
            sheet->push_back(text);
    };

    ExactDecimal inflation;   // I, percent
    ExactDecimal value;       // V
    ExactDecimal ratePercent; // R x 100
    ExactDecimal tax;         // T

    // Use Other matches no branch. Inflation, value, rate and tax all stay zero, and the sheet
    // gets only the closing lines.
    if (out.use == BuildingUse::Residential && fizica) {
        inflation = s.indexResidentialFizica ? ExactDecimal(s.rataInf) : ExactDecimal();
        const Art457 a(row, inflation, fiscalYear);
        value = a.value;
        ratePercent = s.cotaCRPF;
        // Example: 207000 × 0.1 / 100 = 207 lei.
        tax = value * ratePercent.percentOf();

        line(QStringLiteral("Tip persoana           : FIZICA"));
        line(QStringLiteral("Tip cladire            : REZIDENTIALA"));
        // The inflation lines are printed only when a positive rate was applied.
        if (inflation > ExactDecimal())
            line(QStringLiteral("Rata inflatiei         : ") + fmt2(inflation) + QStringLiteral(" %"));
        line(QStringLiteral("Suprafata              : ") + fmt2(a.area) + QStringLiteral(" mp"));
        line(QStringLiteral("Destinatia cladirii    : ") + DestinationText(row.DESTINATIE));
        line(QStringLiteral("Cod material           : ") + MaterialText(row.CODMAT, person));
        line(QStringLiteral("Cu toate utilitatile   : ") + row.CUUTIL);
        line(QStringLiteral("Situata in Zona        : ") + row.ZONA);
        line(QStringLiteral("                Rangul    : ") + QString::number(row.RANG));
        line(QStringLiteral("Anul terminarii constructiei : ") + QString::number(row.ANUL) +
             (row.ANUL == 0 ? QStringLiteral(" ????") : QString()));
        line(kSpace);
        line(QStringLiteral("Coeficient cf.Art.457 alin(2)    = ") + fmt0(a.valuePerSqm));
        if (inflation > ExactDecimal())
            line(QStringLiteral("  corectat cu Rata inflatiei per.2017-") + QString::number(fiscalYear - 2) +
                 QStringLiteral(" = ") + fmt2(a.valuePerSqm * a.inflationFactor));
        if (a.inBlock) {
            // The stored coefficient already carries the block reduction, so 0.10 is added back to
            // show the zone and rank figure before it.
            line(QStringLiteral("Coeficient cf.Art.457 alin(6)    = ") +
                 fmt2(a.coefficient + ExactDecimal(hundredths(10))));
            line(QStringLiteral("Fiind bloc cu peste 3 niveluri si 8 apt., coeficientul scade cu 0.10 cf. "
                                "Art.457 art.(7) = ") +
                 fmt2(a.coefficient));
        } else {
            line(QStringLiteral("Coeficient cf.Art.457 alin(6)    = ") + fmt2(a.coefficient));
        }
        line(QStringLiteral("Coeficient reducere dupa vechime Art.457 alin.(8)"));
        line(QStringLiteral("   - vechime : ") + QString::number(a.age) + QStringLiteral(" ani"));
        // An age factor of 0.70 prints as (1 − 0.70) × 100 = 30%.
        line(QStringLiteral("   - coeficient de reducere = ") +
             fmt0((ExactDecimal(1) - a.ageFactor) * ExactDecimal(100)) + QStringLiteral("%"));
        line(kSpace);
        line(kSpace);
        line(QStringLiteral("Calculul valorii impozabile : Suprafata X CoefArt457alin2 X (1+RataInflatiei/100) * "
                            "CoefArt457alin6 X (1-CoefVechime/100) ="));
        line(a.productsLine());
        line(kSpace);
        line(QStringLiteral("Cota stabilita prin H.C.L.       = ") + fmt2(ratePercent) + QStringLiteral(" %"));
        line(QStringLiteral("IMPOZIT CALCULAT : ValoareImpozabila X CotaHCL = ") + fmt2(value) + QStringLiteral(" X ") +
             fmt2(ratePercent) + QStringLiteral(" / 100 = ") + fmt2(tax) + QStringLiteral(" lei"));
        line(kSpace);
    } else if (out.use == BuildingUse::Residential) {
        // Legal persons take the flat RATAINF rate, but only when RATAINFPJ is checked.
        inflation = s.indexJuridica ? ExactDecimal(s.rataInf) : ExactDecimal();
        const Valuation v(row.DATAEVAL, 12 * s.evalPJAni, fiscalYear);
        out.valuationExpired = v.expired;
        out.valuationExpiry = v.expiry;
        // An expired or unreadable valuation replaces the council rate with the 5% of Art. 460
        // (8).
        ratePercent = v.expired ? ExactDecimal(5) : ExactDecimal(s.cotaCRPJ);
        value = ExactDecimal(row.VALOAREJR) * inflation.onePlusPercent();
        tax = value * ratePercent.percentOf();

        line(QStringLiteral("Tip persoana           : JURIDICA"));
        line(QStringLiteral("Tip cladire            : REZIDENTIALA"));
        line(QStringLiteral("Valoare evaluata   = ") + fmt2(row.VALOAREJR) + QStringLiteral(" lei"));
        if (inflation > ExactDecimal())
            line(QStringLiteral("Rata inflatiei         : ") + fmt2(inflation) + QStringLiteral(" %"));
        line(QStringLiteral("Valoare evaluata corectata cu Rata inflatiei  = ") + fmt2(value) + QStringLiteral(" lei"));
        line(QStringLiteral("Cota stabilita prin H.C.L. = ") + fmt2(s.cotaCRPJ) + QStringLiteral(" %"));
        line(QStringLiteral("Data evaluarii           = ") + dateText(row.DATAEVAL));
        line(QStringLiteral("Data expirarii evaluarii = ") + dateText(v.expiry));
        if (v.expired)
            line(QStringLiteral(" - Evaluare expirata! Cota devine 5%  cf. Art.460 Alin.(8)"));
        line(kSpace);
        line(QStringLiteral("Calculul impozitului : ValoareEvaluata X Cota ="));
        line(taxLine(value, ratePercent, tax));
        line(kSpace);
    } else if (out.use == BuildingUse::NonResidential) {
        // Natural persons index with RATAINFPFN and legal persons with RATAINFPJ. Without
        // indexing, the default-constructed result is kept.
        const bool indexed = fizica ? s.indexNonResidentialFizica : s.indexJuridica;
        core::CumulatedInflationResult cumulated;
        if (indexed)
            cumulated = core::CumulatedInflation(row.DATAEVAL.isValid() ? row.DATAEVAL.year() : 0, fiscalYear,
                                                 s.inflationHistory);
        inflation = cumulated.percent;
        const ExactDecimal indexedValue = ExactDecimal(row.VALOAREN) * inflation.onePlusPercent();
        const ExactDecimal hclRate = fizica ? s.cotaCNPF : s.cotaCNPJ;
        // Natural persons always have 60 months. Legal persons have 12 × EvalPJAni, which is also
        // 60 with the default of 5 years.
        const Valuation v(row.DATAEVAL, fizica ? 60 : 12 * s.evalPJAni, fiscalYear);
        out.valuationExpired = v.expired;
        out.valuationExpiry = v.expiry;
        const bool agricultural = isYes(row.ACTAGR);
        // The council rate and the indexed value stand unless an expired valuation or agricultural
        // use replaces them below.
        value = indexedValue;
        ratePercent = hclRate;

        if (fizica) {
            line(QStringLiteral("Tip persoana           : FIZICA"));
            line(QStringLiteral("Tip cladire            : NEREZIDENTIALA"));
            line(QStringLiteral("Data evaluarii     = ") + dateText(row.DATAEVAL));
            line(QStringLiteral("Rata inflatiei     = ") + cumulated.text);
            line(QStringLiteral("Valoare evaluata   = ") + fmt2(row.VALOAREN) + QStringLiteral(" lei"));
            line(QStringLiteral(" corectie cu Rata inflatiei = ") + fmt2(indexedValue) + QStringLiteral(" lei"));
            line(QStringLiteral("Cota stabilita prin H.C.L. = ") + fmt2(hclRate) + QStringLiteral(" %"));
            if (v.expired) {
                // Not valued in the last 5 years: 2% of the value of Art. 457.
                const Art457 a(row, inflation, fiscalYear);
                value = a.value;
                ratePercent = 2;
                line(QStringLiteral("Cladire neevaluata in ultimii 5 ani."));
                line(QStringLiteral("  - Cota devine cf.Art.458 alin(4) = 2%"));
                line(QStringLiteral("    si Valoarea impozabila se calculeaza cf.Art.457 :"));
                if (a.inBlock)
                    line(QStringLiteral("(este bloc cu peste 3 niveluri si 8 apt.: cf.Art.457(7), CoefArt457alin6 "
                                        "scade cu 0.10)"));
                line(QStringLiteral("Suprafata X CoefArt457alin2 X (1+RataInflatiei/100) X CoefArt457alin6 X "
                                    "(1-CoefVechime/100) ="));
                line(a.productsLine());
            } else {
                line(QStringLiteral("Cladire evaluata in ultimii 5 ani."));
                if (agricultural) {
                    // 4000 units are 0.4 percent.
                    ratePercent = base::Decimal::fromUnits(4000);
                    line(QStringLiteral("Se desfasoara activitati agricole :"));
                    line(QStringLiteral("  - Cota devine cf.Art.458 alin(3) = 0.4%"));
                }
            }
            tax = value * ratePercent.percentOf();
        } else {
            // The increase line is printed before the person and building type lines.
            const ExactDecimal increase = s.majHCL;
            if (increase > ExactDecimal())
                line(QStringLiteral("Majorare conf.H.C.L.   : ") + fmt2(increase) + QStringLiteral(" %"));
            line(QStringLiteral("Tip persoana           : JURIDICA"));
            line(QStringLiteral("Tip cladire            : NEREZIDENTIALA"));
            line(QStringLiteral("Data evaluarii         = ") + dateText(row.DATAEVAL));
            line(QStringLiteral("Rata inflatiei         : ") + cumulated.text);
            line(QStringLiteral("Valoare evaluata   = ") + fmt2(row.VALOAREN) + QStringLiteral(" lei"));
            line(QStringLiteral(" corectata cu Rata inflatiei  = ") + fmt2(value) + QStringLiteral(" lei"));
            line(QStringLiteral("Cota stabilita prin H.C.L. = ") + fmt2(hclRate) + QStringLiteral(" %"));
            if (v.expired) {
                // The indexed valuation stays the taxable value; only the rate changes.
                ratePercent = 5;
                line(QStringLiteral("Cladire neevaluata in ultimii ") + QString::number(s.evalPJAni) +
                     QStringLiteral(" ani."));
                line(QStringLiteral("  - Cota devine cf.Art.460 alin(8) = 5%"));
            } else {
                line(QStringLiteral("Cladire evaluata in ultimii 5 ani."));
                if (agricultural) {
                    ratePercent = base::Decimal::fromUnits(4000);
                    line(QStringLiteral("Se desfasoara activitati agricole :"));
                    line(QStringLiteral("  - Cota devine cf.Art.460 alin(3) = 0.4%"));
                }
            }
            const ExactDecimal computed = value * ratePercent.percentOf();
            // Example: 100000 × 0.4 / 100 = 400, and an increase of 10% gives 400 × 1.10 = 440. It
            // is applied even to a building entered this year, whose tax is zeroed below.
            tax = computed * increase.onePlusPercent();
            line(kSpace);
            line(QStringLiteral("Calculul impozitului : ValoareImpozabila X Cota% ="));
            line(taxLine(value, ratePercent, computed));
            line(kSpace);
            // The increase lines are omitted for a building entered this year, since its tax
            // becomes 0.
            if (!out.enteredThisYear && increase > ExactDecimal()) {
                line(QStringLiteral("Se aplica Majorare cf.H.C.L. ") + fmt2(increase) + QStringLiteral(" %"));
                line(QStringLiteral("IMPOZIT : Impozit Calculat X ") + fmt2(increase.onePlusPercent()) +
                     QStringLiteral(" = ") + fmt2(tax) + QStringLiteral(" lei"));
            }
        }
        // Natural persons print their calculation after both valuation cases, so that one line
        // covers the Art. 457 value and the indexed one.
        if (fizica) {
            line(kSpace);
            line(QStringLiteral("Calculul impozitului : ValoareImpozabila X Cota% ="));
            line(taxLine(value, ratePercent, tax));
            line(kSpace);
        }
    }

    // Only the tax is zeroed. The value, rate and inflation are still reported.
    if (out.enteredThisYear)
        tax = ExactDecimal();

    // The rounding is done once from the exact figures; taxLei is rounded from the exact tax, not
    // from the four-decimal one.
    out.inflationPercent = inflation.rounded(4);
    out.ratePercent = ratePercent.rounded(4);
    out.taxableValue = value.rounded(2);
    out.tax = tax.rounded(4);
    out.taxLei = tax.roundedLei();

    if (out.enteredThisYear) {
        line(kSpace);
        line(QStringLiteral("CONSTRUCTIA ESTE DOBANDITA IN ANUL CURENT."));
        line(QStringLiteral("Valoare Impozit = 0"));
    } else {
        // Prints taxLei, the same whole-lei figure that is returned, so the sheet and the grid
        // agree.
        line(QStringLiteral("IMPOZIT FINAL (stabilit prin rotunjire) = ") + ExactDecimal(out.taxLei).text(2) +
             QStringLiteral(" lei"));
    }
    // A closing rule of 67 asterisks.
    line(QString(67, QLatin1Char('*')));
    return out;
}

} // namespace detail

} // namespace lirma::assessment
