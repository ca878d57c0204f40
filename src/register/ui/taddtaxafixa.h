// TFAddTaxaFixa: the dialog of the two village-wide commands of the register window. In the
// quantity mode ("Alte taxe") it asks for one of the six other taxes and a quantity; in the levy
// mode ("Adauga taxa la toti") for a levy, its value, the date and the filters. One dialog serves
// both and keeps what was ticked and typed from one use to the next. VillageTaxButtons puts the two
// commands on the register window and runs them (VillageTaxes does the work).
#pragma once

#include "register/village_taxes.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lirma::core {
class Session;
}

namespace lirma::reg {

class AssessmentBar;
class TGospodarii;

class TFAddTaxaFixa : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;
    enum class Mode { Quantity, Levy };

    // `today`: the session's day (the birth period is proposed from it); `dateOfAdding`: the day
    // "data adaugarii" starts with.
    TFAddTaxaFixa(const QDate& today, const QDate& dateOfAdding, QWidget* parent = nullptr);

    // Shows the dialog in a mode for a village with the taxes offered (the first selected when the
    // list changed). `today` is the day the period check compares with. True when "Adauga" closed it.
    bool ShowDialog(Mode mode, const QString& village, const QStringList& taxes, const QDate& today);
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    // "Adauga": the period and members checks (levy mode), balloons; closes when they pass.
    void AdaugaClick();

    Mode mode() const { return mode_; }
    // What the fields hold now, for the village shown.
    VillageLevyOptions options() const;
    // The position (1..) of the chosen tax in the list.
    int taxPosition() const;
    // The value as typed ("" read as 0).
    QString valueText() const;
    base::Decimal value() const;

    QLabel* Label2() const { return heading_; }
    QLabel* Localit() const { return village_; }
    QComboBox* Taxa() const { return tax_; }
    QLabel* Label1() const { return valueLabel_; }
    QLineEdit* Cant() const { return value_; }
    QCheckBox* CuCase() const { return withHouses_; }
    QCheckBox* PeMp() const { return perSqm_; }
    QCheckBox* CuVarsta() const { return byBirth_; }
    QDateEdit* Varsta0() const { return bornFrom_; }
    QDateEdit* Varsta1() const { return bornTo_; }
    QCheckBox* CuSex() const { return bySex_; }
    QComboBox* Sex() const { return sex_; }
    QCheckBox* CuMembri() const { return perMember_; }
    QCheckBox* FaraMembri() const { return noMembers_; }
    QDateEdit* DinData() const { return date_; }
    QPushButton* AdaugaButton() const { return add_; }
    QPushButton* RenuntButton() const { return cancel_; }

private:
    QWidget* levyPart_;
    QLabel* heading_;
    QLabel* village_;
    QComboBox* tax_;
    QLabel* valueLabel_;
    QLineEdit* value_;
    QCheckBox* withHouses_;
    QCheckBox* perSqm_;
    QCheckBox* byBirth_;
    QDateEdit* bornFrom_;
    QDateEdit* bornTo_;
    QCheckBox* bySex_;
    QComboBox* sex_;
    QCheckBox* perMember_;
    QCheckBox* noMembers_;
    QDateEdit* date_;
    QPushButton* cancel_;
    QPushButton* add_;
    Mode mode_ = Mode::Levy;
    QString shownVillage_;
    QDate today_;
    DialogRunner runDialog_;
};

// The two village-wide buttons on the register window's row of assessment buttons, and what they
// run: questions, the work, the messages (all through the interaction service).
class VillageTaxButtons : public QObject {
    Q_OBJECT
public:
    VillageTaxButtons(TGospodarii& window, AssessmentBar& bar, core::Session& session);
    ~VillageTaxButtons() override;

    // "Adauga la Alte taxe o cantitate fi&xa". True when the quantity was set.
    bool AddAllTaxa2Click();
    // "Adauga o taxa la to&ata localitatea". The rows added, or nullopt when nothing was done.
    std::optional<VillageTaxes::LevyResult> AddTaxaToti();

    TFAddTaxaFixa& dialog();
    QPushButton* quantityButton() const { return quantity_; }
    QPushButton* levyButton() const { return levy_; }

private:
    // The village of the window's filter, or the balloon and "".
    QString chosenVillage();

    TGospodarii& window_;
    core::Session& session_;
    VillageTaxes taxes_;
    std::unique_ptr<TFAddTaxaFixa> dialog_;
    QPushButton* quantity_;
    QPushButton* levy_;
};

} // namespace lirma::reg
