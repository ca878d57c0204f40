// The lists' menu entries and the cash register's summary buttons reach commands that exist: every
// path the lists give an action to is one of the main window's entries, and every summary is one of
// the register's buttons.
#include "app/main_commands.h"
#include "cashregister/cash_register_texts.h"
#include "core/session.h"
#include "lists/ui/list_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace lirma;

namespace {

core::Session& noSession() { throw std::logic_error("the entries are only listed here, never run"); }

TEST(ListMenuTest, EveryListEntryIsAMainWindowCommand)
{
    std::set<QString> paths;
    for (const auto& c : app::MainCommands())
        paths.insert(c.path);
    const auto entries = lists::ListMenuCommands(&noSession);
    EXPECT_GE(entries.size(), 20u);
    for (const auto& e : entries) {
        const QString path = QStringLiteral("Liste si Formulare > ") + e.path;
        EXPECT_TRUE(paths.count(path)) << path.toStdString();
        EXPECT_TRUE(bool(e.run)) << path.toStdString();
    }
    // Both "Legislatie" entries have their action.
    int legislation = 0;
    for (const auto& e : entries)
        legislation += e.path.startsWith(QStringLiteral("Legislatie > "));
    EXPECT_EQ(legislation, 2);
}

TEST(ListMenuTest, EverySummaryIsACashRegisterButton)
{
    namespace texts = cashregister::texts;
    const std::set<QString> buttons = {texts::ArrearsButton(), texts::SummaryAccountNames(),
                                       texts::SummaryAccountNumbers(), texts::SummaryCollector(),
                                       texts::SummaryAccountsCollectors(), texts::SummaryAccountsTotals()};
    const auto summaries = lists::CashRegisterSummaries(&noSession);
    EXPECT_EQ(summaries.size(), 4u);
    for (const auto& [caption, run] : summaries) {
        EXPECT_TRUE(buttons.count(caption)) << caption.toStdString();
        EXPECT_TRUE(bool(run));
    }
}

} // namespace
