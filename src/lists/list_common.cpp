/*
 * Helpers the lists share. SelectTaxpayers builds a filtered query on Gospodar, applies the role
 * range in memory and orders the result. CommuneRows reads every taxpayer's balance rows once and
 * serves them by IDGOS to ListBalance, which runs ComputeBalance with the notice options.
 * HeadingOf gathers the heading texts from the session, and ListProgress holds the shared progress
 * window for as long as a list's loop lasts.
 */
#include "lists/list_common.h"

#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"
#include "platform/interaction/interaction.h"
#include "platform/storage/storage.h"

#include <algorithm>
#include <string>

namespace lirma::lists {

std::optional<int64_t> RoleNumber(const QString& rol)
{
    int i = 0;
    // Leading spaces are skipped, then digits are read up to the first non-digit: " 12A" gives 12
    // and "A12" gives none. At most 18 digits are taken, which keeps n below the int64 limit.
    while (i < rol.size() && rol[i] == QLatin1Char(' '))
        ++i;
    int64_t n = 0;
    int digits = 0;
    for (; i < rol.size() && rol[i] >= QLatin1Char('0') && rol[i] <= QLatin1Char('9') && digits < 18; ++i, ++digits)
        n = n * 10 + (rol[i].unicode() - '0');
    if (digits == 0)
        return std::nullopt;
    return n;
}

bool AnyVillage(const QString& village)
{
    return village.trimmed().isEmpty() || village.contains(QLatin1String("INDIFERENT"), Qt::CaseInsensitive);
}

std::vector<reg::Taxpayer> SelectTaxpayers(storage::Database& db, const TaxpayerFilter& filter, bool byVillage)
{
    std::string sql = std::string("SELECT ") + reg::kTaxpayerListColumns + reg::kTaxpayerDetailColumns +
                      " FROM Gospodar WHERE 1 = 1";
    storage::Params params;
    // Each optional condition appends one placeholder and pushes its value in the same order, so
    // params line up with the '?' marks.
    if (!AnyVillage(filter.village)) {
        sql += " AND SATUL = ?";
        params.emplace_back(filter.village.toStdString());
    }
    if (!filter.personType.isEmpty()) {
        sql += " AND TIP = ?";
        params.emplace_back(filter.personType.toStdString());
    }
    if (filter.indop) {
        // An empty indop selects rows with NULL or '' and binds nothing; a nonempty one binds its
        // text.
        sql += filter.indop->isEmpty() ? " AND (INDOP IS NULL OR INDOP = '')" : " AND INDOP = ?";
        if (!filter.indop->isEmpty())
            params.emplace_back(filter.indop->toStdString());
    }
    const storage::ResultSet rs = db.query(sql, params);
    // The role range is checked here rather than in SQL because ROL is text. With roleFrom 10 and
    // roleTo 20, "15" is kept, "21" is dropped and "X" (no digits) is kept.
    const bool ranged = filter.roleFrom + filter.roleTo > 0;
    std::vector<reg::Taxpayer> out;
    out.reserve(rs.size());
    for (const auto& row : rs.rows) {
        reg::Taxpayer t = reg::TaxpayerFromRow(row);
        if (ranged) {
            const std::optional<int64_t> n = RoleNumber(t.rol);
            if (n && (*n < filter.roleFrom || *n > filter.roleTo))
                continue;
        }
        out.push_back(std::move(t));
    }
    std::stable_sort(out.begin(), out.end(), [byVillage](const reg::Taxpayer& a, const reg::Taxpayer& b) {
        if (byVillage && a.satul != b.satul)
            return a.satul < b.satul;
        // A role without digits sorts as -1, ahead of every numbered one; IDGOS breaks the
        // remaining ties.
        const int64_t ra = RoleNumber(a.rol).value_or(-1), rb = RoleNumber(b.rol).value_or(-1);
        if (ra != rb)
            return ra < rb;
        return a.idgos < b.idgos;
    });
    return out;
}

CommuneRows::CommuneRows(storage::Database& db)
{
    for (auto& r : assessment::ReadAllSoldCalc(db))
        rows_[r.IDGOS].soldCalc.push_back(std::move(r));
    for (auto& r : assessment::ReadAllDatorii(db))
        rows_[r.IDGOS].datorii.push_back(std::move(r));
    for (auto& r : assessment::ReadAllDebits(db))
        rows_[r.IDGOS].debit.push_back(std::move(r));
}

// A taxpayer without rows gets the empty none_, so the returned reference stays valid as long as
// this object.
const collections::BalanceInput& CommuneRows::of(int64_t idgos) const
{
    const auto it = rows_.find(idgos);
    return it == rows_.end() ? none_ : it->second;
}

collections::BalanceOptions NoticeOptions(const reg::Taxpayer& taxpayer, int fiscalYear)
{
    collections::BalanceOptions o;
    o.naturalPerson = taxpayer.naturalPerson();
    o.noPenalties = taxpayer.noPenalties();
    o.discounts = false;
    o.fiscalYear = fiscalYear;
    return o;
}

collections::Balance ListBalance(const collections::BalanceInput& input, const reg::Taxpayer& taxpayer,
                                 const QDate& date, int fiscalYear)
{
    return collections::ComputeBalance(input, date, NoticeOptions(taxpayer, fiscalYear));
}

ListHeading HeadingOf(core::Session& session)
{
    ListHeading h;
    core::AdminValues& admin = session.admin();
    h.unit = admin.text(QString::fromLatin1(core::admin_names::PrimariaLab));
    h.locality = admin.text(QString::fromLatin1(core::admin_names::LocalitateaLab));
    h.mayor = admin.text(QString::fromLatin1(core::admin_names::PrimarLab));
    h.user = session.user().name;
    h.today = session.today();
    h.fiscalYear = session.fiscalYear();
    return h;
}

ListProgress::ListProgress(const QString& text, int maximum)
{
    ui::Progress& p = ui::interaction().progress();
    p.Begin();
    p.setText(text);
    // A maximum of 0 becomes 1.
    p.setMaximum(std::max(maximum, 1));
}

// Ending the progress in the destructor hides the window on every exit path, early returns
// included.
ListProgress::~ListProgress() { ui::interaction().progress().End(); }

void ListProgress::step() { ui::interaction().progress().Step(); }

void ListProgress::setText(const QString& text) { ui::interaction().progress().setText(text); }

QString DateText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

QString AmountText(int64_t v) { return v == 0 ? QString() : QString::number(v); }

} // namespace lirma::lists
