/*
 * Maps the kinds of a payment without debit to their display names, line types and number labels
 * and back, checks a request and its single lines, and proposes the document number the window
 * shows. The reverse lookups walk kNoDebitKinds and give nullopt when nothing matches.
 * CheckWithoutDebit runs the whole-request checks first and then CheckNoDebitLine on every line,
 * returning the first problem found together with the dialog entry it concerns.
 * ProposedNoDebitNumber only peeks at the counters; it draws nothing.
 */
#include "collections/payment_without_debit.h"

#include "collections/nodebit_texts.h"
#include "db/counters.h"
#include "db/setting_keys.h"
#include "platform/base/text.h"
#include "register/personal_code.h"

namespace lirma::collections {

namespace t = nodebit_texts;

QString NoDebitKindName(NoDebitKind kind)
{
    switch (kind) {
    case NoDebitKind::Cash:
        return t::KindCash();
    case NoDebitKind::Transfer:
        return t::KindTransfer();
    case NoDebitKind::Payment:
        return t::KindPayment();
    }
    // Reached only for a value outside the three enumerators; the empty name then matches no kind
    // in NoDebitKindFromName.
    return {};
}

std::optional<NoDebitKind> NoDebitKindFromName(const QString& name)
{
    for (NoDebitKind k : kNoDebitKinds)
        if (NoDebitKindName(k) == name)
            return k;
    return std::nullopt;
}

QString NoDebitLineType(NoDebitKind kind)
{
    switch (kind) {
    case NoDebitKind::Cash:
        return QStringLiteral("C");
    case NoDebitKind::Transfer:
        return QStringLiteral("V");
    case NoDebitKind::Payment:
        return QStringLiteral("O");
    }
    return {};
}

std::optional<NoDebitKind> NoDebitKindFromType(const QString& type)
{
    // The stored type is trimmed and compared without case, so " c" or "c" both give Cash.
    for (NoDebitKind k : kNoDebitKinds)
        if (NoDebitLineType(k).compare(type.trimmed(), Qt::CaseInsensitive) == 0)
            return k;
    return std::nullopt;
}

QString NoDebitNumberLabel(NoDebitKind kind)
{
    switch (kind) {
    case NoDebitKind::Cash:
        return t::LabelCash();
    case NoDebitKind::Transfer:
        return t::LabelTransfer();
    case NoDebitKind::Payment:
        return t::LabelPayment();
    }
    return {};
}

// The checks run in a fixed order and the first failure decides which entry the dialog points at,
// e.g. a request with no holder and no payer is refused on Holder.
std::optional<NoDebitProblem> CheckWithoutDebit(const NoDebitRequest& r)
{
    if (r.lines.empty())
        return NoDebitProblem{RefusedEntry::None, t::NothingOnReceipt()};
    if (int(r.lines.size()) > kMaxNoDebitLines)
        return NoDebitProblem{RefusedEntry::None, t::TooManyLines()};
    if (base::CleanSpaces(r.holder).isEmpty())
        return NoDebitProblem{RefusedEntry::Holder, t::NoHolder()};
    // A legal person pays under his fiscal code.
    const QString code = r.code.trimmed();
    // An empty code passes; a non-empty one must pass either the personal-code check or the
    // fiscal-code check.
    if (!code.isEmpty() && !reg::CnpCorect(code) && !base::ValidFiscalCode(code))
        return NoDebitProblem{RefusedEntry::Code, t::BadCode()};
    if (base::CleanSpaces(r.payer).isEmpty())
        return NoDebitProblem{RefusedEntry::Payer, t::NoPayer()};
    for (const NoDebitLine& l : r.lines)
        if (auto problem = CheckNoDebitLine(l, 0))
            return NoDebitProblem{RefusedEntry::Line, *problem};
    return std::nullopt;
}

std::optional<QString> CheckNoDebitLine(const NoDebitLine& line, int linesSoFar)
{
    // linesSoFar counts the lines already on the document: with 8 there, the ninth is refused.
    if (linesSoFar >= kMaxNoDebitLines)
        return t::TooManyLines();
    if (line.GRUPA.trimmed().isEmpty())
        return t::NoGroup();
    // A zero or negative amount is refused.
    if (line.amount <= 0)
        return t::NoAmount();
    return std::nullopt;
}

int64_t ProposedNoDebitNumber(const db::Counters& counters, NoDebitKind kind, const QString& user)
{
    switch (kind) {
    case NoDebitKind::Cash:
        // The text of the cashier's CHIT counter, trimmed and parsed; text that is not a number
        // parses to 0.
        return counters.PeekId(db::keys::CHIT, user).trimmed().toLongLong();
    case NoDebitKind::Transfer:
        // A transfer's number is always typed, so nothing is proposed.
        return 0;
    case NoDebitKind::Payment:
        return counters.PeekId(db::keys::OP).trimmed().toLongLong();
    }
    return 0;
}

} // namespace lirma::collections
