// The vehicle records of one taxpayer: the list window TDetAutoF ("Detalii Auto") with the entry
// and removal reports, its dialog TDetaliiAutoF, and the register window's button that opens it.
// Thin over register/vehicles.h.
#pragma once

#include "register/vehicles.h"

#include <QDialog>
#include <QObject>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace lirma::ui {
class DateField;
class TextRowsModel;
} // namespace lirma::ui

namespace lirma::reg {

class TGospodarii;
class AssessmentBar;

class TDetaliiAutoF : public QDialog {
    Q_OBJECT
public:
    explicit TDetaliiAutoF(QWidget* parent = nullptr);

    // The fields from the values; the removal fields enabled with their box.
    void setInput(const VehicleInput& in);
    VehicleInput input() const;
    void setDeeds(const QStringList& acquisition, const QStringList& sale);
    void setTitleLine(const QString& title);
    void setToday(const QDate& today) { today_ = today; }
    // "Memoreaza": the checks; a refusal is a balloon on its field and the dialog stays open.
    void MemoreazaClick();
    // The values as the checks left them (after an accepted "Memoreaza").
    const VehicleInput& accepted() const { return accepted_; }
    QWidget* field(VehicleField f) const;

    QLineEdit* NrDosE() const { return nrDos_; }
    QComboBox* TipAutoE() const { return type_; }
    QLineEdit* CapacitE() const { return capacit_; }
    QCheckBox* PVOutC() const { return removed_; }
    QPushButton* MemoreazaButton() const { return save_; }

private:
    void removalToggled(bool on);

    QDate today_;
    VehicleInput accepted_;
    QLabel* title_;
    QLineEdit *nrDos_, *anulF_, *capacit_, *tonaj_, *serie_, *serieM_, *obs_, *pvInNr_, *nrActD_;
    QComboBox *type_, *marca_, *combus_, *actD_;
    ui::DateField *dataIn_, *dataDob_;
    QCheckBox* removed_;
    QLineEdit *pvOutNr_, *nrActV_, *certRad_, *numeNou_, *locNou_, *adrNou_;
    QComboBox *actV_, *judNou_;
    ui::DateField *dataOut_, *dataInstr_, *certRadD_;
    QPushButton* save_;
    QPushButton* cancel_;
};

class TDetAutoF : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;

    explicit TDetAutoF(core::Session& session, QWidget* parent = nullptr);
    ~TDetAutoF() override;

    // ShowVehicles: the taxpayer's list, modally; `rol` names the taxpayer in the log.
    void ShowVehicles(int64_t idgos, const QString& rol, bool editable);
    // Without the modal run (tests).
    void Prepare(int64_t idgos, const QString& rol, bool editable);
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    void AddClick();
    void ModifyClick();
    void DeleteClick();
    void ReportClick(VehicleReport kind);

    TDetaliiAutoF& dialog() { return *dialog_; }
    QTableView* DetGrid() const { return grid_; }
    const std::vector<Vehicle>& vehicles() const { return vehicles_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* ModifyButton() const { return modify_; }
    QPushButton* DeleteButton() const { return delete_; }
    QPushButton* EntryButton() const { return entry_; }
    QPushButton* RemovalButton() const { return removal_; }
    QLabel* detailsLabel() const { return details_; }

private:
    void reload(std::optional<int64_t> select, bool last = false);
    void selectionChanged();
    const Vehicle* current() const;
    bool runVehicleDialog(const QString& title, VehicleInput in, VehicleInput& out);

    core::Session& session_;
    Vehicles vehicles_logic_;
    DialogRunner runDialog_;
    std::unique_ptr<TDetaliiAutoF> dialog_;
    int64_t idgos_ = 0;
    QString rol_;
    bool editable_ = false;
    std::vector<Vehicle> vehicles_;
    ui::TextRowsModel* model_;
    QTableView* grid_;
    QLabel* details_;
    QPushButton *add_, *modify_, *delete_, *entry_, *removal_;
};

// "Detalii Auto / P.V." in the register window's row of buttons: the selected taxpayer's vehicles,
// editable unless the user is a cashier.
class VehicleRecordsButton : public QObject {
    Q_OBJECT
public:
    VehicleRecordsButton(TGospodarii& window, AssessmentBar& bar, core::Session& session);
    ~VehicleRecordsButton() override;
    QPushButton* button() const { return button_; }
    TDetAutoF& list();
    void Click();

private:
    TGospodarii& window_;
    core::Session& session_;
    QPushButton* button_;
    std::unique_ptr<TDetAutoF> list_;
};

} // namespace lirma::reg
