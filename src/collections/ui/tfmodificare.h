// TFModificare "Detalii / Modificari": how the total of one receipt line is split, edited by the
// cashier. "&Memoreaza" accepts only when the parts add up to the line's total.
#pragma once

#include "collections/line_modification.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lirma::collections {

class TFModificare : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;

    explicit TFModificare(QWidget* parent = nullptr);

    // Shows the parts of a line of `grupa` whose total is `total`; true with the accepted parts
    // in `parts` when "&Memoreaza" accepted them.
    bool Edit(const QString& grupa, int64_t total, LineParts& parts);
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    LineParts parts() const;
    void setParts(const LineParts& parts);
    void MemoreazaClick();

    QLabel* groupLabel() const { return group_; }
    QLineEdit* Ramasita() const { return ramasita_; }
    QLineEdit* Majorare() const { return majorare_; }
    QLineEdit* Plusuri() const { return plusuri_; }
    QLineEdit* Curente() const { return curente_; }
    QLineEdit* Reducere() const { return reducere_; }
    QLineEdit* Majorari() const { return majorari_; }
    QPushButton* MemoreazaButton() const { return memoreaza_; }

private:
    QLabel* group_;
    QLabel* total_;
    QLineEdit* ramasita_;
    QLineEdit* majorare_;
    QLineEdit* plusuri_;
    QLineEdit* curente_;
    QLineEdit* reducere_;
    QLineEdit* majorari_;
    QPushButton* memoreaza_;
    QPushButton* renunt_;
    int64_t lineTotal_ = 0;
    DialogRunner runDialog_;
};

} // namespace lirma::collections
