// TBordSelect "Borderouri": the choice of one debit document (kind "BD" or "BS" and its number) from
// the documents with a value, and the period the list shows.
#pragma once

#include "cashregister/ui/selection_dialog.h"
#include "cashregister/selection_lists.h"

class QStandardItemModel;
class QTableView;

namespace lirma::cashregister {

class TBordSelect : public SelectionDialog {
    Q_OBJECT
public:
    explicit TBordSelect(QWidget* parent = nullptr);

    // Shows the documents (the last one selected) and puts 1 January of this year and today into the
    // period; what Ask does before it waits.
    void prepare(const std::vector<BordEntry>& entries);
    // Gathers the documents; a single document numbered 0 means none was entered: the user is told and
    // the answer is false without showing the dialog. Otherwise true when one was chosen.
    bool Ask(storage::Database& db, const base::Folders& folders);

    // The chosen document.
    const QString& kind() const { return kind_; }
    int64_t number() const { return number_; }
    QDate fromDate() const;
    QDate toDate() const;

    QTableView* grid() const { return grid_; }
    QStandardItemModel* model() const { return model_; }
    QDateEdit* DataInceput() const { return from_; }
    QDateEdit* DataSfarsit() const { return to_; }

protected:
    void acceptClicked() override;

private:
    QTableView* grid_;
    QStandardItemModel* model_;
    QDateEdit* from_;
    QDateEdit* to_;
    QString kind_;
    int64_t number_ = 0;
};

TBordSelect& BordSelectDialog();

} // namespace lirma::cashregister
