// The program speaks Romanian whatever the workstation's language: Qt's own texts (calendar, standard
// buttons, context menus, print preview) and the names of months and days. Numbers are not the
// locale's business: the program writes them itself with "." and no group separators, and the
// default locale is told to omit group separators so that a view showing a whole number shows it
// the same way.
#pragma once

#include <QLocale>
#include <QString>

namespace lirma::ui {

// Romania's locale without group separators.
QLocale ProgramLocale();

// Sets ProgramLocale() as the default and installs, on the running application, Qt's Romanian
// translations (qtbase_ro from Qt's translations folder when the system has it) and the program's
// own Romanian texts for the Qt strings it shows. Safe to call more than once.
void UseProgramLanguage();

// The program's Romanian text for a Qt string ("" when it has none); for tests.
QString ProgramTranslation(const char* context, const char* sourceText);

} // namespace lirma::ui
