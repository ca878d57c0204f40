// TAddListDeInc "Lista de incasat": what the collection list includes: a village, a person type, an
// operator indicative, pluses, taxpayers without debits and an optional band of amounts.
#pragma once

#include "cashregister/ui/selection_dialog.h"
#include "platform/storage/storage.h"

class QCheckBox;

namespace lirma::cashregister {

class TAddListDeInc : public SelectionDialog {
    Q_OBJECT
public:
    // The operator choice.
    enum class OperatorChoice { All, Missing, One };

    explicit TAddListDeInc(QWidget* parent = nullptr);

    // Refills the villages and operators (first entries selected) and shows the optional fields.
    void prepare(const QStringList& villages, const QStringList& operators, bool showPersonType, bool showBand);
    // prepare with the villages and INDOP values of Gospodar.dbf, then waits: true on "Arata Lista".
    bool Ask(storage::Database& db, bool showPersonType, bool showBand);

    // "" for every village.
    QString village() const;
    // "" for any person type, otherwise "FIZICA" or "JURIDICA".
    QString personType() const;
    OperatorChoice operatorChoice() const;
    QString operatorCode() const; // the indicative when one is chosen
    bool includePluses() const;
    bool includeWithoutDebits() const;
    bool amountBand() const; // shown and checked
    long long fromAmount() const;
    long long toAmount() const;
    QDate calculationDate() const;

    QComboBox* Localitatea() const { return village_; }
    QComboBox* TipPersoana() const { return type_; }
    QComboBox* Operator() const { return operator_; }
    QCheckBox* Plusuri() const { return pluses_; }
    QCheckBox* FaraDebite() const { return noDebits_; }
    QCheckBox* DoarDatorii() const { return band_; }
    QLineEdit* SumaDe() const { return amountFrom_; }
    QLineEdit* SumaPana() const { return amountTo_; }

protected:
    void acceptClicked() override;

private:
    QComboBox* village_;
    QComboBox* type_;
    QWidget* typeLabel_;
    QComboBox* operator_;
    QCheckBox* pluses_;
    QCheckBox* noDebits_;
    QWidget* bandRow_;
    QCheckBox* band_;
    QLineEdit* amountFrom_;
    QLineEdit* amountTo_;
    QDateEdit* date_;
    bool typeShown_ = false;
    bool bandShown_ = false;
};

TAddListDeInc& AddListDeIncDialog();

} // namespace lirma::cashregister
