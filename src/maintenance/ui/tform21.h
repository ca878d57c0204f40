// TForm21 "Salvare - Restaurare": saving the data folder into an archive and restoring it.
#pragma once

#include <QDialog>

#include <functional>

class QPushButton;

namespace lirma::core {
class Session;
}

namespace lirma::maintenance {

class TForm21 : public QDialog {
    Q_OBJECT
public:
    struct Context {
        core::Session& session;
        // The remote copy: sends an archive to the server, and opens its window. Unset: the
        // button is disabled and a save does not offer to send.
        std::function<void(const QString& archive)> sendToServer;
        std::function<void()> openRemoteCopy;
    };

    explicit TForm21(Context context, QWidget* parent = nullptr);

    // Shows the window modally; true when data were restored (the program must then end).
    bool Open();

    // "Salveaza baza de date": the archive name, the checks and questions, the archive.
    void SalveazaClick();
    // "Restaureaza baza de date": the question, the archive, the restore.
    void RestaureazaClick();
    // "Copie / Recupereaza date la Distanta".
    void DistantaClick();

    bool restored() const { return restored_; }
    QPushButton* Salveaza() const { return save_; }
    QPushButton* Restaureaza() const { return restore_; }
    QPushButton* Distanta() const { return remote_; }

private:
    Context context_;
    QPushButton* save_;
    QPushButton* restore_;
    QPushButton* remote_;
    bool restored_ = false;
};

} // namespace lirma::maintenance
