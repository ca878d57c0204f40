// Parts shared by the administrator window and its dialogs: the title line (white bold text on a
// blue band).
#pragma once

class QLabel;
class QString;
class QWidget;

namespace lirma::app {

// A band holding one label; `label` receives it so its text can change.
QWidget* MakeTitleBand(const QString& text, QWidget* parent, QLabel** label = nullptr, int pointSize = 12);

} // namespace lirma::app
