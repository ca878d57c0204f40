// The dispatch lists for the post office ("Listare Borderou note de plata", "Listare Borderou
// somatii"): the logged-in operator's notices or summons of a period, by date and number.
#pragma once

#include <QDate>
#include <QString>

namespace lirma::core {
class Session;
}

namespace lirma::enforcement {

enum class DispatchKind { Notices, Summons };

// Fills BordInstiintari or BordSomatii of the data folder and saves it as the next "Rap" list of the
// program folder, which is opened. The saved path; "" when nothing was produced (the user was told).
QString DispatchList(core::Session& session, DispatchKind kind, const QDate& from, const QDate& to);

} // namespace lirma::enforcement
