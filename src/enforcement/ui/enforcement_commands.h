// The enforcement commands of the collections window's menus and of the main menu. The windows are
// created once and kept.
#pragma once

namespace lirma::core {
class Session;
}
namespace lirma::collections {
class TGospodarieF;
}

namespace lirma::enforcement {

// "Executare silita": "Note de plata", "Somatii / Titlu executorii", "Popriri", "Sistare urmarire".
void InstallEnforcementMenu(collections::TGospodarieF& window, core::Session& session);

// Main menu: "Note de plata > Adaugare Note de plata" (the selection dialog, then the run).
void AddVillageNotices(core::Session& session);
// "Somatii - Titluri executorii > Evidenta centralizata".
void ShowSummonsRegister(core::Session& session);
// "Somatii - Titluri executorii > F.2201 - ANAF".
void ExportF2201(core::Session& session);
// "Listare Borderou note de plata" (notices) and "Listare Borderou somatii" (summons).
void DispatchListCommand(core::Session& session, bool notices);

} // namespace lirma::enforcement
