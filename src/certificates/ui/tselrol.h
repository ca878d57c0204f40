// TSelROL "Declaratii de impunere": which taxpayers get a tax declaration; on "&Am ales" the
// declarations are written and opened. Thin over certificates/declarations.h.
#pragma once

#include "certificates/declarations.h"
#include "cashregister/ui/selection_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace lirma::certificates {

class TSelROL : public cashregister::SelectionDialog {
    Q_OBJECT
public:
    explicit TSelROL(QWidget* parent = nullptr);
    void prepare(storage::Database& db);
    bool Ask(storage::Database& db);
    DeclarationSelection selection() const;

    QComboBox* Localitatea() const { return village_; }
    QLineEdit* FromRol() const { return from_; }
    QLineEdit* ToRol() const { return to_; }
    QComboBox* TipPersoana() const { return type_; }
    QCheckBox* ByAddress() const { return byAddress_; }
    QLineEdit* FirstNumber() const { return first_; }

protected:
    void acceptClicked() override;

private:
    QComboBox *village_, *type_;
    QLineEdit *from_, *to_, *first_;
    QCheckBox* byAddress_;
};

// "Declaratii de impunere" of the main menu: the dialog, then the document opened.
void ShowDeclarations(core::Session& session, TSelROL& dialog);

} // namespace lirma::certificates
