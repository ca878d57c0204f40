// What the list commands share: a private program folder (its temporary folder holds the work tables
// and templates, the list is saved there and then moved where --out says), and the rows a list wrote
// printed as tab-separated lines under their header.
#pragma once

#include "commands.h"

#include "platform/interaction/interaction.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace cli {

// The command line's interaction while a list is made: the list is delivered, not opened.
class ListInteraction : public lirma::ui::UnattendedInteraction {
public:
    bool openDocument(const QString&) override { return true; }
};

class PrivateListFolder {
public:
    // Points the session of `ctx` (not opened yet) at a new private program folder.
    explicit PrivateListFolder(Context& ctx);
    // Moves the saved list to `out`; throws when it cannot.
    void deliver(const QString& saved, const std::string& out) const;

private:
    QTemporaryDir dir_;
    ListInteraction interaction_;
    lirma::ui::ScopedInteraction scope_{interaction_};
};

void PrintRows(const QStringList& header, const std::vector<QStringList>& rows);

} // namespace cli
