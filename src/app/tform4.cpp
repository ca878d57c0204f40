// TForm4, the administrator window: made once, opened, saved, and the command that opens it.
#include "app/tform4_parts.h"

namespace lirma::app {

namespace t = core::admintext;
using core::AdminInput;
using core::AdminPage;
using core::AdminPageDef;
using core::InputKind;
using namespace tform4_parts;

// The constructor builds every part once, and each later Open reuses them. values_ is a reference,
// so the store must outlive the window; binding_ is made from the same store.
TForm4::TForm4(Context context, core::AdminValues& values, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), context_(std::move(context)),
      values_(values), binding_(values)
{
    setObjectName("TForm4");
    setWindowTitle(t::WindowCaption());
    setModal(true);
    setStyleSheet(QString::fromLatin1(kStyle));

    // The helpers dereference the context's db, settings and counters here, so all three must be
    // set before the window is made; Context::Of sets them. A fiscalYear of 0 skips setFiscalYear.
    admin_ = std::make_unique<core::AdminSettings>(values_, *context_.db, *context_.settings);
    if (context_.fiscalYear > 0)
        admin_->setFiscalYear(context_.fiscalYear);
    users_ = std::make_unique<core::UsersAdmin>(context_.folders.data.toStdString(), *context_.settings);
    villages_ = std::make_unique<core::Villages>(*context_.db, *context_.counters);
    paths_ = std::make_unique<core::AdminPaths>(*context_.settings, context_.folders);
    // Default runner: a plain modal exec. setDialogRunner replaces it, and the window itself and
    // its user and zone dialogs all run through it.
    runDialog_ = [](QDialog& d) { return d.exec(); };

    nav_ = new QListWidget(this);
    nav_->setObjectName("Navigare");
    for (const QString& entry : core::AdminNavigationEntries()) {
        auto* it = new QListWidgetItem(entry, nav_);
        // The heading row gets no item flags, so it cannot be selected; bold and colour set it
        // apart from the page entries.
        if (entry == core::AdminNavigationHeading()) {
            it->setFlags(Qt::NoItemFlags);
            QFont f = nav_->font();
            f.setBold(true);
            it->setFont(f);
            it->setForeground(QColor(0x1f, 0x4e, 0x8c));
        }
    }
    // Fixed to the widest entry plus 24 pixels, so the page stack takes all remaining width.
    nav_->setFixedWidth(nav_->sizeHintForColumn(0) + 24);

    stack_ = new QStackedWidget(this);
    for (const AdminPageDef& def : core::AdminPages()) {
        // General and Zones have their own builders; every other page definition becomes a tax
        // page built from that definition.
        QWidget* p = def.page == AdminPage::General ? buildGeneralPage()
                     : def.page == AdminPage::Zones ? buildZonesPage()
                                                    : buildTaxPage(def);
        p->setObjectName(QStringLiteral("Pagina%1").arg(pageIndex(def.page)));
        stack_->addWidget(p);
    }
    // List rows and stack indices differ because the heading occupies a row; AdminPageOfEntry maps
    // a row to a page, and a negative result leaves the current page unchanged.
    connect(nav_, &QListWidget::currentRowChanged, this, [this](int row) {
        const int page = core::AdminPageOfEntry(row);
        if (page >= 0)
            stack_->setCurrentIndex(page);
    });

    save_ = new QPushButton(t::SaveAndClose(), this);
    save_->setObjectName("Salveaza");
    cancel_ = new QPushButton(t::Cancel(), this);
    cancel_->setObjectName("Renunt");
    // Neither button is default or auto-default, so Enter in an input neither saves nor closes the
    // window.
    for (QPushButton* b : {save_, cancel_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(140);
    }
    connect(save_, &QPushButton::clicked, this, &TForm4::SaveClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);

    auto* body = new QHBoxLayout;
    body->addWidget(nav_);
    body->addWidget(stack_, 1);
    auto* root = new QVBoxLayout(this);
    root->addLayout(body, 1);
    root->addLayout(buttons);

    // showPage sets both the list row and the stack page, keeping the two in step.
    showPage(AdminPage::General);
    resize(1150, 700);
}

TForm4::~TForm4() = default;

// --- opening and closing ---

QString TForm4::userName() const { return core::CurrentUser().name; }

void TForm4::prepare()
{
    // Clears what an earlier opening left: the end request, and a result of Rejected so a close
    // without saving counts as cancelled.
    endProgram_ = false;
    setResult(QDialog::Rejected);
    // The per-user boxes are the logged-in user's: values loaded before his login (or for
    // another user) would be saved over his own.
    admin_->Load(userName());
    showPage(AdminPage::General);
    refreshZones();
    // A failure reading the users file is reported but does not stop the opening; the grid then
    // shows whatever rows users_ holds.
    try {
        users_->Build(userName());
    } catch (const std::exception& e) {
        ui::ShowMessage(t::WindowCaption(), t::UsersFileErrorText(QString::fromUtf8(e.what())), ui::BtnOk,
                        ui::KindEroare);
    }
    refreshUsers();
    refreshPaths();
    // An unlock button is enabled only while its page is still locked.
    for (auto& [page, button] : unlock_)
        button->setEnabled(!values_.isPageUnlocked(page));
    repolish(stack_);
}

void TForm4::finish()
{
    // Reloading after the modal run drops unsaved edits, whether the window was saved, cancelled
    // or closed to end the program; load problems appear together in one error box, one per line.
    admin_->Load(userName());
    if (!admin_->problems().isEmpty())
        ui::ShowMessage(t::WindowCaption(), QStringLiteral("\r") + admin_->problems().join(QLatin1Char('\r')),
                        ui::BtnOk, ui::KindEroare);
    for (auto& [page, button] : unlock_)
        button->setEnabled(true);
    repolish(stack_);
}

TForm4::Closed TForm4::Open()
{
    prepare();
    // prepare fills the window, the runner shows it, finish reloads; an end request set during the
    // run outranks the dialog's result.
    const int result = runDialog_(*this);
    finish();
    if (endProgram_)
        return Closed::EndProgram;
    return result == QDialog::Accepted ? Closed::Saved : Closed::Cancelled;
}

void TForm4::showPage(AdminPage page)
{
    nav_->setCurrentRow(core::AdminEntryOfPage(page));
    stack_->setCurrentIndex(pageIndex(page));
}

// The stack index is cast directly to an AdminPage value.
AdminPage TForm4::currentPage() const { return static_cast<AdminPage>(stack_->currentIndex()); }

QWidget* TForm4::page(AdminPage p) const { return stack_->widget(pageIndex(p)); }

QWidget* TForm4::input(const QString& name) const { return values_.widget(name); }

QPushButton* TForm4::unlockButton(AdminPage page) const
{
    const auto it = unlock_.find(page);
    return it == unlock_.end() ? nullptr : it->second;
}

TFAddUser& TForm4::userDialog()
{
    // Made on first use with this window as parent, then reused by later clicks.
    if (!userDialog_)
        userDialog_ = std::make_unique<TFAddUser>(this);
    return *userDialog_;
}

TAddZonaF& TForm4::zoneDialog()
{
    if (!zoneDialog_)
        zoneDialog_ = std::make_unique<TAddZonaF>(this);
    return *zoneDialog_;
}

// --- save ---

void TForm4::SaveClick()
{
    core::AdminSettings::SaveHooks hooks;
    hooks.showPage = [this](AdminPage p) { showPage(p); };
    hooks.log = context_.log;
    // Save can switch to the page of a bad value through showPage and writes to the context's log;
    // any outcome but Saved leaves the window open.
    if (admin_->Save(userName(), hooks) != core::AdminSettings::SaveOutcome::Saved)
        return;
    // The window closes as Accepted first, then the village list of the taxpayer register is
    // refilled when that hook is set.
    accept();
    if (context_.villagesChanged)
        context_.villagesChanged();
}

// --- the command and the start-up ---

TForm4::Context TForm4::Context::Of(core::Session& session)
{
    // villagesChanged and openClassificationCodes are left empty here.
    Context c;
    c.folders = session.folders();
    c.db = &session.database();
    c.settings = &session.settings();
    c.counters = &session.counters();
    c.fiscalYear = session.fiscalYear();
    // The log captures the session by reference, so the session must outlive this context and any
    // window made from it.
    c.log = [&session](const QString& rol, const QString& action) { session.log().LogAction(rol, action); };
    return c;
}

CommandAction AdministrareAction(std::function<TForm4::Context()> makeContext, core::AdminValues& values)
{
    // The shared holder carries the window across runs of the returned action: it is made on the
    // first run, from a context made at that moment. values is captured by reference and must
    // outlive the action.
    auto window = std::make_shared<std::unique_ptr<TForm4>>();
    return [window, makeContext = std::move(makeContext), &values](TForm3& form) {
        if (!*window)
            *window = std::make_unique<TForm4>(makeContext(), values, &form);
        // A close that asked to end the program closes the main window without its questions or
        // backup.
        if ((*window)->Open() == TForm4::Closed::EndProgram)
            form.EndProgram();
    };
}

} // namespace lirma::app
