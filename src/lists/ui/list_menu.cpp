/*
 * Builds the list menu entries and the cash register summary buttons as callables. Each one calls
 * the session getter only when it runs, sets the shared selection dialog to the session's date and
 * fiscal year, asks it, and only when the user confirms copies the dialog's choices into the
 * list's options and runs the list; a cancelled dialog runs nothing.
 */
#include "lists/ui/list_menu.h"

#include "cashregister/cash_register_texts.h"
#include "cashregister/ui/taddlistdeinc.h"
#include "cashregister/ui/tbordselect.h"
#include "cashregister/ui/tfalegeperioada.h"
#include "cashregister/ui/tfalegerol.h"
#include "cashregister/ui/tselgrupa.h"

#include <QComboBox>

#include <optional>
#include "core/session.h"
#include "lists/account_register.h"
#include "lists/analytic_list.h"
#include "lists/arrears_list.h"
#include "lists/collect_list.h"
#include "lists/collect_summaries.h"
#include "lists/collection_summaries.h"
#include "lists/debit_lists.h"
#include "lists/legislation.h"
#include "lists/unvalued_buildings.h"
#include "platform/base/dates.h"
#include "platform/interaction/interaction.h"


namespace lirma::lists {

namespace {

void arrearsCommand(core::Session& s, ArrearsKind kind, bool addressGroups)
{
    // The word in the checkbox caption is separate from ArrearsKindWord, which titles the dialog.
    const QString word = kind == ArrearsKind::Arrears ? QStringLiteral("Ramasite") : QStringLiteral("Plusuri");
    cashregister::AlegeROLOptions options;
    options.title = QStringLiteral("Lista cu ") + ArrearsKindWord(kind);
    // The address-grouped variant hides the exclusion checkbox and the address order option.
    options.checkbox = !addressGroups;
    options.checkboxCaption = QStringLiteral("Excludem ROL-urile fara ") + word;
    options.addressOrder = !addressGroups;
    cashregister::TFAlegeROL& d = cashregister::AlegeROLDialog();
    d.setToday(s.today(), s.fiscalYear());
    if (!d.Ask(s.database(), options))
        return;
    ArrearsOptions o;
    o.kind = kind;
    o.filter.village = d.village();
    o.filter.roleFrom = d.fromRol();
    o.filter.roleTo = d.toRol();
    o.filter.personType = d.personType();
    o.excludeEmpty = d.optionChecked();
    o.byVillage = d.byAddress();
    o.addressGroups = addressGroups;
    // With no village chosen, the heading takes the text currently shown in the dialog's
    // Localitatea box.
    o.villageText = d.village().isEmpty() ? d.Localitatea()->currentText() : d.village();
    ListaRamasite(s, o);
}

void detailedCommand(core::Session& s)
{
    cashregister::TAddListDeInc& d = cashregister::AddListDeIncDialog();
    d.setToday(s.today(), s.fiscalYear());
    // The last two flags differ from summaryCommand's (true, false); this list then reads the
    // operator, date, amount band and inclusion choices.
    if (!d.Ask(s.database(), true, true))
        return;
    CollectOptions o;
    o.filter.village = d.village();
    o.filter.personType = d.personType();
    // The choice sets indop: All leaves it nullopt (any operator), Missing sets "" (only taxpayers
    // without one), One sets the chosen code; operatorText is the matching heading text.
    switch (d.operatorChoice()) {
    case cashregister::TAddListDeInc::OperatorChoice::All:
        o.operatorText = QStringLiteral("* TOATE *");
        break;
    case cashregister::TAddListDeInc::OperatorChoice::Missing:
        o.filter.indop = QString();
        o.operatorText = QStringLiteral("* LIPSA *");
        break;
    case cashregister::TAddListDeInc::OperatorChoice::One:
        o.filter.indop = d.operatorCode();
        o.operatorText = d.operatorCode();
        break;
    }
    o.date = d.calculationDate();
    o.band = d.amountBand();
    o.bandFrom = d.fromAmount();
    o.bandTo = d.toAmount();
    o.includeCredits = d.includePluses();
    o.includeZero = d.includeWithoutDebits();
    ListaDeIncasatDetaliata(s, o);
}

void summaryCommand(core::Session& s)
{
    cashregister::TAddListDeInc& d = cashregister::AddListDeIncDialog();
    d.setToday(s.today(), s.fiscalYear());
    if (!d.Ask(s.database(), true, false))
        return;
    // The summary list receives only the village and the person type.
    ListaDeIncasatRezumat(s, {d.village(), d.personType()});
}

void analyticCommand(core::Session& s)
{
    // The rows are read before the dialog so the groups offered come from them, and the same rows
    // go to the list without a second read.
    const std::vector<AnalyticRow> rows = AnalyticRows(s.database());
    cashregister::TSelGrupa& d = cashregister::SelGrupaDialog();
    d.setToday(s.today(), s.fiscalYear());
    if (!d.AskAnyGroup(AnalyticGroups(rows)))
        return;
    SituatieAnalitica(s, rows, d.personType(), d.group());
}

// Asks the period; nullopt when the user gave up.
std::optional<PeriodScope> askPeriod(core::Session& s, bool transfers, const QString& chosenOperator)
{
    // The period dialog is shared by askPeriod and askDocumentPeriod; each call sets it to the
    // session's today and fiscal year first.
    cashregister::TFAlegePerioada& d = cashregister::AlegePerioadaDialog();
    d.setToday(s.today(), s.fiscalYear());
    if (!d.Ask(transfers))
        return std::nullopt;
    PeriodScope scope;
    scope.from = d.fromDate();
    scope.to = d.toDate();
    scope.transfers = d.includeTransfers();
    // CashierScope is given both the logged-in user and the operator chosen in the register.
    scope.cashier = CashierScope(s.user(), chosenOperator);
    return scope;
}

std::optional<DocumentPeriod> askDocumentPeriod(core::Session& s)
{
    cashregister::TFAlegePerioada& d = cashregister::AlegePerioadaDialog();
    d.setToday(s.today(), s.fiscalYear());
    if (!d.Ask(false))
        return std::nullopt;
    // Ask is called with false, as for the summaries that offer no transfers.
    return DocumentPeriod{d.fromDate(), d.toDate()};
}

void documentCommand(core::Session& s)
{
    cashregister::TBordSelect& d = cashregister::BordSelectDialog();
    d.setToday(s.today(), s.fiscalYear());
    if (!d.Ask(s.database(), s.folders()))
        return;
    ListaBorderouri(s, d.kind(), d.number(), {d.fromDate(), d.toDate()});
}

} // namespace

std::map<QString, std::function<void(const QString&)>>
CashRegisterSummaries(const std::function<core::Session&()>& session)
{
    namespace texts = cashregister::texts;
    using Run = ListOutput (*)(core::Session&, const PeriodScope&);
    // summary makes one button handler, binding the list function and whether the period dialog
    // offers transfers; the session is fetched only when the button is pressed.
    auto summary = [session](Run run, bool transfers) {
        return [session, run, transfers](const QString& chosenOperator) {
            core::Session& s = session();
            if (const auto scope = askPeriod(s, transfers, chosenOperator))
                run(s, *scope);
        };
    };
    // Only the accounts totals button offers transfers. If two captions were equal, the map would
    // keep only the first of them.
    return {
        {texts::ArrearsButton(), summary(&IncasariRamasite, false)},
        {texts::SummaryCollector(), summary(&ChitanteIncasator, false)},
        {texts::SummaryAccountsCollectors(), summary(&ConturiIncasatori, false)},
        {texts::SummaryAccountsTotals(), summary(&ConturiTotaluri, true)},
    };
}

std::vector<ListMenuCommand> ListMenuCommands(const std::function<core::Session&()>& session)
{
    // with adapts a plain function taking the session into a command without arguments that asks
    // the getter at run time.
    auto with = [session](void (*run)(core::Session&)) { return [session, run] { run(session()); }; };
    std::vector<ListMenuCommand> commands = {
        {QStringLiteral("Lista cu Ramasite / Plusuri > Lista cu Ramasite"),
         [session] { arrearsCommand(session(), ArrearsKind::Arrears, false); }},
        {QStringLiteral("Lista cu Ramasite / Plusuri > Lista cu Plusuri"),
         [session] { arrearsCommand(session(), ArrearsKind::Credits, false); }},
        {QStringLiteral("Lista cu Ramasite / Plusuri > Lista Ramasite - Adresa"),
         [session] { arrearsCommand(session(), ArrearsKind::Arrears, true); }},
        {QStringLiteral("Lista de incasat > Detaliata"), with(&detailedCommand)},
        {QStringLiteral("Lista de incasat > Rezumat"), with(&summaryCommand)},
        {QStringLiteral("Lista de incasat > Pe conturi la ") + base::YearStart(),
         [session] { ListaDeIncasatPeConturi(session()); }},
        {QStringLiteral("Lista de incasat > Gradul de colectare impozite"), [session] { GradulDeColectare(session()); }},
        {QStringLiteral("Lista de incasat > Plusuri pe conturi"), [session] { PlusuriPeConturi(session()); }},
        {QStringLiteral("Alte Centralizatoare > Situatie analitica conturi pe ROL"), with(&analyticCommand)},
        {QStringLiteral("Borderouri Debite / Scadere > Lista Scutiri impozit"), [session] { ListaScutiri(session()); }},
        {QStringLiteral("Borderouri Debite / Scadere > Lista borderouri"), with(&documentCommand)},
        {QStringLiteral("Borderouri Debite / Scadere > Centralizator"),
         [session] {
             // Each document-period entry asks the dates first and runs its list only when the
             // dialog was confirmed.
             core::Session& s = session();
             if (const auto p = askDocumentPeriod(s))
                 CentralizatorBorderouri(s, *p);
         }},
        {QStringLiteral("Borderouri Debite / Scadere > Borderouri cumulate"),
         [session] {
             core::Session& s = session();
             if (const auto p = askDocumentPeriod(s))
                 BorderouriCumulate(s, *p);
         }},
        {QStringLiteral("Alte Centralizatoare > Terenuri Intrari-Iesiri"),
         [session] {
             core::Session& s = session();
             if (const auto p = askDocumentPeriod(s))
                 TerenuriIntrariIesiri(s, *p);
         }},
    };
    // One register entry per variant. The lambda copies the variant through v = variant, since a
    // structured binding cannot be captured directly before C++20.
    for (const auto& [caption, variant] :
         std::vector<std::pair<QString, RegisterVariant>>{{QStringLiteral("Persoane Fizice"), RegisterVariant::Natural},
                                                          {QStringLiteral("Persoane Juridice"), RegisterVariant::Legal},
                                                          {QStringLiteral("Cumulat"), RegisterVariant::All}})
        commands.push_back({QStringLiteral("Rapoarte Control > Registru Partizi > ") + caption,
                            [session, v = variant] { RegistruPartizi(session(), v); }});
    commands.push_back({QStringLiteral("Rapoarte Control > Cladiri neevaluate > Persoane Fizice"),
                        [session] { CladiriNeevaluate(session(), true); }});
    commands.push_back({QStringLiteral("Rapoarte Control > Cladiri neevaluate > Persoane Juridice"),
                        [session] { CladiriNeevaluate(session(), false); }});
    commands.push_back({QStringLiteral("Anexe Curtea de conturi"), [session] {
                            core::Session& s = session();
                            // The folder dialog starts in the program folder; an empty answer
                            // means the user gave up and nothing is written.
                            const QString chosen =
                                ui::interaction().chooseFolder(QStringLiteral("Unde punem raportul?"), s.folders().program);
                            if (chosen.isEmpty())
                                return;
                            // When WriteAnnexes returns a value, its folder is opened for the
                            // user.
                            if (const auto files = WriteAnnexes(s, chosen))
                                ui::interaction().openDocument(files->folder);
                        }});
    // The legislation entries come last, one per LegalDocument; each lambda holds its own copy of
    // the document.
    for (const LegalDocument& d : LegalDocuments())
        commands.push_back({QStringLiteral("Legislatie > ") + d.menu,
                            [session, d] { OpenLegalDocument(session().folders(), d); }});
    return commands;
}

} // namespace lirma::lists
