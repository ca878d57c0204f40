/*
 * Runs the new-year import from the user interface. TImportSelect asks which parts to take, and
 * TImportExec is the import's progress window. Through ImportInteraction, that window is also the
 * progress service the import sees. ImportAtFirstLogin chains the question, the choice, the run
 * and the final messages. FacImport installs the wrapper interaction and queues the import to
 * start once its modal loop runs. It returns the report after the import closes the window.
 */
#include "maintenance/ui/timport.h"

#include "core/session.h"
#include "maintenance/new_year_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lirma::maintenance {

namespace {

// The installed service with its progress window replaced by TImportExec while the import runs.
class ImportInteraction : public ui::Interaction {
public:
    // Every call is forwarded to the inner service except progress, which returns the given
    // window; both are held by reference.
    ImportInteraction(ui::Interaction& inner, ui::Progress& progress) : inner_(inner), progress_(progress) {}
    int message(const QString& title, const QString& text, int buttons, int kind) override
    {
        return inner_.message(title, text, buttons, kind);
    }
    void problem(const QString& message, QWidget* control) override { inner_.problem(message, control); }
    QString chooseFolder(const QString& caption, const QString& start) override
    {
        return inner_.chooseFolder(caption, start);
    }
    QString chooseOpenFile(const QString& caption, const QString& start, const QString& filter) override
    {
        return inner_.chooseOpenFile(caption, start, filter);
    }
    QString chooseSaveFile(const QString& caption, const QString& start, const QString& filter) override
    {
        return inner_.chooseSaveFile(caption, start, filter);
    }
    bool openDocument(const QString& path) override { return inner_.openDocument(path); }
    bool preview(const ui::PrintJob& job) override { return inner_.preview(job); }
    bool print(const ui::PrintJob& job, bool choosePrinter) override { return inner_.print(job, choosePrinter); }
    ui::Progress& progress() override { return progress_; }

private:
    ui::Interaction& inner_;
    ui::Progress& progress_;
};

} // namespace

TImportSelect::TImportSelect(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("TImportSelect");
    setWindowTitle(text::ImportSelectCaption());
    setModal(true);
    title_ = new QLabel(this);
    title_->setObjectName("Titlu");
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    register_ = new QCheckBox(text::TakeRegister(), this);
    register_->setObjectName("Matricola");
    register_->setChecked(true);
    // The register box is shown checked and disabled, and Choose never reads it.
    register_->setEnabled(false); // always taken
    balances_ = new QCheckBox(text::TakeBalances(), this);
    balances_->setObjectName("Ramasite");
    levies_ = new QCheckBox(text::TakeLevies(), this);
    levies_->setObjectName("Taxe");
    chosen_ = new QPushButton(text::Chosen(), this);
    chosen_->setObjectName("AmAles");
    cancel_ = new QPushButton(text::Cancel(), this);
    cancel_->setObjectName("Renunt");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(chosen_);
    buttons->addWidget(cancel_);
    auto* root = new QVBoxLayout(this);
    root->addWidget(title_);
    root->addSpacing(6);
    for (QCheckBox* b : {register_, balances_, levies_})
        root->addWidget(b);
    root->addSpacing(6);
    root->addLayout(buttons);
    connect(chosen_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

bool TImportSelect::Choose(int lastYear, NewYearOptions& options)
{
    title_->setText(text::ImportSelectTitle(lastYear));
    // Both boxes are checked again on every call, so an earlier choice is not remembered.
    balances_->setChecked(true);
    levies_->setChecked(true);
    chosen_->setFocus();
    // On cancel, options is left untouched.
    if (exec() != QDialog::Accepted)
        return false;
    options.balances = balances_->isChecked();
    options.levies = levies_->isChecked();
    return true;
}

TImportExec::TImportExec(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("TImportExec");
    setWindowTitle(text::ImportSelectCaption());
    setModal(true);
    text_ = new QLabel(this);
    text_->setMinimumWidth(360);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    auto* root = new QVBoxLayout(this);
    root->addWidget(text_);
    root->addWidget(bar_);
}

void TImportExec::refresh()
{
    text_->setText(text());
    // The maximum is at least 1 and the value is clamped to it, so position 12 with maximum 8
    // shows a full bar.
    bar_->setMaximum(std::max(1, maximum()));
    bar_->setValue(std::min(position(), bar_->maximum()));
    // The import runs on the window thread: let the window paint between its steps.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Each setter stores the value through HeadlessProgress and then repaints the window.
void TImportExec::setText(const QString& t)
{
    HeadlessProgress::setText(t);
    refresh();
}
void TImportExec::setMaximum(int maximum)
{
    HeadlessProgress::setMaximum(maximum);
    refresh();
}
void TImportExec::setPosition(int position)
{
    HeadlessProgress::setPosition(position);
    refresh();
}
void TImportExec::Step()
{
    HeadlessProgress::Step();
    refresh();
}

NewYearReport TImportExec::FacImport(core::Session& session, const QString& previousFolder,
                                     const NewYearOptions& options)
{
    NewYearReport report;
    // While installed, ui::interaction().progress() inside NewYearImport reaches this window.
    ImportInteraction service(ui::interaction(), *this);
    ui::ScopedInteraction installed(service);
    // The timer's first event runs the whole import once the window is shown.
    QTimer::singleShot(0, this, [&] {
        report = NewYearImport(session, previousFolder, options);
        accept();
    });
    exec();
    return report;
}

bool ImportAtFirstLogin(core::Session& session, bool databaseEmpty, const QString& previousProgramFolder)
{
    // The import is offered only for an empty database and an existing previous program folder.
    if (!databaseEmpty || previousProgramFolder.trimmed().isEmpty() || !QFileInfo(previousProgramFolder).isDir())
        return false;
    // Last year's data is looked for in the "Data" subfolder of the previous program folder.
    const QString previousData = QDir(previousProgramFolder).filePath(QStringLiteral("Data"));
    if (!QFileInfo(previousData).isDir())
        return false;
    const int lastYear = session.fiscalYear() - 1;
    if (!ui::AskYes(text::ImportTitle(lastYear), text::ImportQuestion(lastYear)))
        return false;
    NewYearOptions options;
    TImportSelect select;
    if (!select.Choose(lastYear, options))
        return false;
    TImportExec exec;
    const NewYearReport report = exec.FacImport(session, previousData, options);
    // On failure, the message gives the number of logged errors and the function returns false.
    if (!report.ok) {
        ui::ShowMessage(text::ImportTitle(lastYear), text::ImportFailed(report.loggedErrors), ui::BtnOk,
                        ui::KindEroare);
        return false;
    }
    // Files that are not required (documents, older templates) may have failed: say which.
    if (!report.failedCopies.isEmpty())
        ui::ShowMessage(text::ImportTitle(lastYear), text::CopiesFailed(report.failedCopies), ui::BtnOk,
                        ui::KindAtentie);
    // The success message follows any list of failed copies.
    ui::ShowMessage(text::ImportTitle(lastYear), text::ImportDone(), ui::BtnOk, ui::KindInformatie);
    return true;
}

} // namespace lirma::maintenance
