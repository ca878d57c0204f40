// Binds the administrator window's fields to the administrator values: each field shows its
// value and read-only state, and what the user types is stored at once.
#pragma once

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <vector>

class QWidget;

namespace lirma::core {

class AdminValues;

class AdminBinding {
public:
    explicit AdminBinding(AdminValues& values);
    ~AdminBinding();
    AdminBinding(const AdminBinding&) = delete;
    AdminBinding& operator=(const AdminBinding&) = delete;

    // Binds a QLineEdit, QComboBox or QCheckBox to the input named by its objectName; false when
    // the name is unknown or the widget does not fit the input's kind.
    bool bind(QWidget* widget);

private:
    void show(const QString& name);

    AdminValues& values_;
    QHash<QString, QPointer<QWidget>> widgets_; // upper-cased name -> field
    std::vector<QMetaObject::Connection> connections_;
    bool showing_ = false;
};

} // namespace lirma::core
