// Where an installed copy keeps its program folder.
#pragma once

#include <QString>

namespace lirma::base {

// An installed executable lives in a folder the user may not write: the install leaves
// ../share/lirma/installed beside it, and the program folder is then "lirma" in the user's
// data directory (~/.local/share/lirma). "" for a copy that is not installed (a build folder,
// a copied folder). Folders::ProgramFolder uses it when LIRMA_HOME is not set.
QString InstalledProgramFolder(const QString& executableFolder);

} // namespace lirma::base
