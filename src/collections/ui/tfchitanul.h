// TFChitAnul "Chitante anulate": every cancelled document with its lines, sortable by any column,
// and its printed list.
#pragma once

#include "collections/ui/tfistoricchit.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace lirma::ui {
class TextRowsModel;
}

namespace lirma::collections {

class TFChitAnul : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;

    explicit TFChitAnul(QWidget* parent = nullptr);
    ~TFChitAnul() override;

    static TFChitAnul& Shared();

    void use(const CancellationContext& context);
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    // "Nu exista chitante anulate!" when there is none; otherwise fills the list and shows the window.
    // False when nothing was shown.
    bool Open();
    // The part of Open before the modal run; false when there is nothing to show.
    bool Prepare();

    // A click on a column title orders the list by that column and keeps the selected document.
    void TitleClick(int column);
    void ListeazaClick();
    void SelectDocument(int64_t idchit);
    int64_t selectedId() const;
    const std::vector<CancelledDocument>& documents() const { return documents_; }

    QTableView* Documents() const { return grid_; }
    QTableView* Lines() const { return lines_; }
    QPushButton* ListeazaButton() const { return list_; }
    QPushButton* InchideButton() const { return close_; }

private:
    void showDocuments(int64_t select);
    void selectionChanged();

    CancellationContext ctx_;
    std::vector<CancelledDocument> documents_;
    int sortColumn_ = -1;
    ui::TextRowsModel* model_;
    ui::TextRowsModel* linesModel_;
    QTableView* grid_;
    QTableView* lines_;
    QPushButton* list_;
    QPushButton* close_;
    DialogRunner runDialog_;
};

// "Chitante anulate" of the main window.
void ShowCancelledReceipts(const CancellationContext& ctx);

} // namespace lirma::collections
