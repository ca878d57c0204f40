// The new fiscal year's windows: TImportSelect (what to take from last year), TImportExec (the
// progress of the import, which it runs once from its timer) and the question at the
// administrator's first login into an empty database.
#pragma once

#include "maintenance/new_year.h"
#include "platform/interaction/interaction.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace lirma::core {
class Session;
}

namespace lirma::maintenance {

class TImportSelect : public QDialog {
    Q_OBJECT
public:
    explicit TImportSelect(QWidget* parent = nullptr);

    // Shows the window for last year; true when "&Am ales" was pressed (`options` then set).
    bool Choose(int lastYear, NewYearOptions& options);

    QCheckBox* Matricola() const { return register_; }
    QCheckBox* Ramasite() const { return balances_; }
    QCheckBox* Taxe() const { return levies_; }
    QPushButton* AmAles() const { return chosen_; }
    QPushButton* Renunt() const { return cancel_; }

private:
    QLabel* title_;
    QCheckBox* register_;
    QCheckBox* balances_;
    QCheckBox* levies_;
    QPushButton* chosen_;
    QPushButton* cancel_;
};

// The progress of the import: a text line and a bar, on top, shown modally while the import runs
// (started by its timer once the window is up) and closed at the end.
class TImportExec : public QDialog, public ui::HeadlessProgress {
    Q_OBJECT
public:
    explicit TImportExec(QWidget* parent = nullptr);

    // FacImport: the import from `previousFolder` into the session's data folder.
    NewYearReport FacImport(core::Session& session, const QString& previousFolder, const NewYearOptions& options);

    void setText(const QString& text) override;
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    void Step() override;

private:
    void refresh();
    QLabel* text_;
    QProgressBar* bar_;
};

// The administrator's first login into an empty database: when last year's folder is known
// (`previousProgramFolder` + "/Data" exists) asks "Import date <last year>", then TImportSelect,
// then the import. True when the import ran to its end (the program must end); a declined
// question, a cancelled selection or a failed import (reported, nothing changed) give false.
bool ImportAtFirstLogin(core::Session& session, bool databaseEmpty, const QString& previousProgramFolder);

} // namespace lirma::maintenance
