// The small dialogs of enforcement: the number dialog TAddInsF, the title dialog TAddNrTitlu of a
// garnishment, the cancel dialog TSomAnul and the delivery confirmation TConfirmareF. Each checks what
// was typed through the logic's checks and stays open after a refusal.
#pragma once

#include "cashregister/ui/selection_dialog.h"
#include "enforcement/garnishments.h"

class QLineEdit;
class QComboBox;
class QDateEdit;
class QLabel;

namespace lirma::enforcement {

class TAddInsF : public cashregister::SelectionDialog {
    Q_OBJECT
public:
    explicit TAddInsF(QWidget* parent = nullptr);
    // Sets caption, heading and button, the proposed number and date; true when confirmed.
    void prepare(const QString& caption, const QString& heading, const QString& button, int64_t number,
                 const QDate& date);
    bool Ask(const QString& caption, const QString& heading, const QString& button, int64_t number,
             const QDate& date);
    int64_t number() const;
    QDate date() const;
    QLineEdit* Numarul() const { return number_; }
    QDateEdit* DinData() const { return date_; }

protected:
    void acceptClicked() override;

private:
    QLineEdit* number_;
    QDateEdit* date_;
};

class TAddNrTitlu : public cashregister::SelectionDialog {
    Q_OBJECT
public:
    explicit TAddNrTitlu(QWidget* parent = nullptr);
    // Fields cleared, the date today.
    void prepare();
    bool Ask();
    GarnishmentInput input() const;
    QLineEdit* Numarul() const { return number_; }
    QDateEdit* DinData() const { return date_; }
    QComboBox* Catre() const { return party_; }
    QLineEdit* Tert() const { return name_; }
    QLineEdit* Sediu() const { return office_; }

protected:
    void acceptClicked() override;

private:
    QLineEdit* number_;
    QDateEdit* date_;
    QComboBox* party_;
    QLineEdit* name_;
    QLineEdit* office_;
};

// The four items TSomAnul and TConfirmareF show about the summons.
struct SummonsShown {
    QString name, rol;
    int64_t number = 0;
    QDate date;
};

class TSomAnul : public cashregister::SelectionDialog {
    Q_OBJECT
public:
    explicit TSomAnul(QWidget* parent = nullptr);
    void prepare(const SummonsShown& shown, const QStringList& reasons, const QString& current);
    bool Ask(const SummonsShown& shown, const QStringList& reasons, const QString& current);
    QString reason() const;
    QComboBox* Motivul() const { return reason_; }

protected:
    void acceptClicked() override;

private:
    QLabel* info_;
    QComboBox* reason_;
};

class TConfirmareF : public cashregister::SelectionDialog {
    Q_OBJECT
public:
    explicit TConfirmareF(QWidget* parent = nullptr);
    // The date proposed is the issue date + 2 days.
    void prepare(const SummonsShown& shown);
    bool Ask(const SummonsShown& shown);
    QDate date() const;
    QString mode() const;
    QDateEdit* DataConfirmarii() const { return date_; }
    QComboBox* Mod() const { return mode_; }

protected:
    void acceptClicked() override;

private:
    QLabel* info_;
    QDateEdit* date_;
    QComboBox* mode_;
    QDate issued_;
};

} // namespace lirma::enforcement
