// The windows of enforcement over the logic of notices, summons and garnishments:
//  - TAddInstiintari: a taxpayer's notices (or summons) with add and delete;
//  - TSomConfirm: the lines a summons will hold, before it is numbered;
//  - TSomTitList: the central register of summons (export, print, cancel, confirm, sort);
//  - TPopriri: a taxpayer's garnishments with add and delete.
// Each runs modally through a replaceable runner, so that tests drive it without waiting.
#pragma once

#include "enforcement/enforcement_rows.h"
#include "enforcement/summons.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace lirma::core {
class Session;
}

namespace lirma::enforcement {

class TAddInsF;
class TAddNrTitlu;
class TConfirmareF;
class TSomAnul;

using DialogRunner = std::function<int(QDialog&)>;

class TSomConfirm : public QDialog {
    Q_OBJECT
public:
    explicit TSomConfirm(QWidget* parent = nullptr);
    void setDialogRunner(DialogRunner runner) { run_ = std::move(runner); }
    // Shows the lines; true on "Continuare".
    bool Ask(const std::vector<SomDetRow>& lines);
    QTableView* grid() const { return grid_; }
    QLabel* totalLabel() const { return total_; }

private:
    QTableView* grid_;
    QStandardItemModel* model_;
    QLabel* total_;
    DialogRunner run_;
};

class TAddInstiintari : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Notices, Summons };
    TAddInstiintari(core::Session& session, Mode mode, QWidget* parent = nullptr);
    ~TAddInstiintari() override;
    void setDialogRunner(DialogRunner runner);

    void Open(int64_t idgos);
    void Load(int64_t idgos); // the grid, without the modal run
    void AdaugaClick();
    void StergeClick();

    QTableView* grid() const { return grid_; }
    QPushButton* Adauga() const { return add_; }
    QPushButton* Sterge() const { return delete_; }
    TAddInsF& numberDialog() { return *number_; }
    TSomConfirm& confirmDialog() { return *confirm_; }
    int rowCount() const;
    // Where the title of a summons is written ("" : a new file of the program folder, opened).
    QString titlePath;

private:
    QString word() const;
    core::Session& session_;
    Mode mode_;
    int64_t idgos_ = 0;
    std::vector<int64_t> ids_;
    std::vector<InstiintariRow> notices_;
    std::vector<SomatiiRow> summons_;
    QTableView* grid_;
    QStandardItemModel* model_;
    QPushButton* add_;
    QPushButton* delete_;
    std::unique_ptr<TAddInsF> number_;
    std::unique_ptr<TSomConfirm> confirm_;
    DialogRunner run_;
};

class TSomTitList : public QDialog {
    Q_OBJECT
public:
    explicit TSomTitList(core::Session& session, QWidget* parent = nullptr);
    ~TSomTitList() override;
    void setDialogRunner(DialogRunner runner);

    void Open();
    void Load(int64_t keep = 0);
    void ExportClick();
    void ListeazaClick();
    void AnuleazaClick();
    void ConfirmareClick();
    // Orders by the column (a date column by its stored value), keeping the current summons.
    void SortBy(int column);

    int64_t currentId() const;
    void selectId(int64_t idsom);
    QTableView* grid() const { return grid_; }
    TSomAnul& cancelDialog() { return *cancel_; }
    TConfirmareF& confirmDialog() { return *confirmF_; }
    const std::vector<RegisterRow>& rows() const { return rows_; }

private:
    void fill();
    core::Session& session_;
    std::vector<RegisterRow> rows_;
    QTableView* grid_;
    QStandardItemModel* model_;
    std::unique_ptr<TSomAnul> cancel_;
    std::unique_ptr<TConfirmareF> confirmF_;
    DialogRunner run_;
};

class TPopriri : public QDialog {
    Q_OBJECT
public:
    explicit TPopriri(core::Session& session, QWidget* parent = nullptr);
    ~TPopriri() override;
    void setDialogRunner(DialogRunner runner);

    void Open(int64_t idgos);
    void Load(int64_t idgos);
    void AdaugaClick();
    void StergeClick();
    int rowCount() const;
    QTableView* grid() const { return grid_; }
    QPushButton* Adauga() const { return add_; }
    QPushButton* Sterge() const { return delete_; }
    TAddNrTitlu& titleDialog() { return *title_; }
    // Where the garnishment address is written ("": a new file of the program folder, opened).
    QString documentPath;

private:
    core::Session& session_;
    int64_t idgos_ = 0;
    std::vector<PopririRow> rows_;
    QTableView* grid_;
    QStandardItemModel* model_;
    QPushButton* add_;
    QPushButton* delete_;
    std::unique_ptr<TAddNrTitlu> title_;
    DialogRunner run_;
};

} // namespace lirma::enforcement
