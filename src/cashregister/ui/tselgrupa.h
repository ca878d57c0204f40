// TSelGrupa: the choice of a group, with "Doar rolurile cu sold" and a person type. Used for the fee
// list (the fee groups of the classification codes) and for the analytic situation (any group of a
// table, the checkbox hidden).
#pragma once

#include "cashregister/ui/selection_dialog.h"
#include "platform/storage/storage.h"

class QCheckBox;

namespace lirma::cashregister {

class TSelGrupa : public SelectionDialog {
    Q_OBJECT
public:
    explicit TSelGrupa(QWidget* parent = nullptr);

    // The fee groups (GRUPA of CODCL.dbf with TIP "T"), the first selected, under the caller's caption.
    void prepareFeeGroup(const QString& title, const QStringList& groups);
    bool AskFeeGroup(storage::Database& db, const QString& title);
    // " * indiferent *" and the groups of a table, caption "Situatia analitica", the checkbox hidden.
    void prepareAnyGroup(const QStringList& groups);
    bool AskAnyGroup(storage::Database& db, const QString& table);
    // The same over groups the caller already has.
    bool AskAnyGroup(const QStringList& groups);

    // "" for any group.
    QString group() const;
    bool onlyWithBalance() const;
    // "" for any person type, otherwise "FIZICA" or "JURIDICA".
    QString personType() const;

    QComboBox* Grupa() const { return group_; }
    QCheckBox* DoarSold() const { return balance_; }
    QComboBox* TipPersoana() const { return type_; }

protected:
    void acceptClicked() override;

private:
    QComboBox* group_;
    QCheckBox* balance_;
    QComboBox* type_;
    bool anyGroup_ = false;
};

TSelGrupa& SelGrupaDialog();

} // namespace lirma::cashregister
