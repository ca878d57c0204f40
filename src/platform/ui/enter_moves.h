// Enter moves through the fields of a form, as on every form of the system: Enter (or the keypad's
// Enter) in a field gives the focus to the next visible, enabled field; in the field that ends the
// form it clicks the form's confirming button. An open drop-down list keeps Enter for picking its
// entry.
#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QAbstractButton;
class QWidget;

namespace lirma::ui {

class EnterMovesOn : public QObject {
    Q_OBJECT
public:
    // `fields` in the order Enter follows; Enter in `last` clicks `confirm`.
    EnterMovesOn(std::vector<QWidget*> fields, QWidget* last, QAbstractButton* confirm, QObject* parent);
    // Forms built page by page: each field is watched as it is made, and Enter follows the
    // focus chain (the tab order) from it.
    explicit EnterMovesOn(QObject* parent);
    void watch(QWidget* field);
    // Enter in `field` clicks `confirm`.
    void setLast(QWidget* field, QAbstractButton* confirm);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* nextInOrder(std::vector<QPointer<QWidget>>::const_iterator field) const;
    static QWidget* nextInFocusChain(QWidget* field);

    bool followFocusChain_ = false;
    std::vector<QPointer<QWidget>> fields_;
    QPointer<QWidget> last_;
    QPointer<QAbstractButton> confirm_;
};

} // namespace lirma::ui
