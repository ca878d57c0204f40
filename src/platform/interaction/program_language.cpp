/*
 * Makes the program's Qt windows speak Romanian. A fixed table maps each Qt translation context
 * plus English source text to its Romanian text, and it is built into a hash on the first lookup.
 * ProgramTranslation looks a pair up in that hash, and ProgramTranslator answers Qt's translate
 * calls through it. UseProgramLanguage sets the Romanian default locale and installs that
 * translator on the running application. When a qtbase file loads, it installs that too, keeping
 * each in a static guarded pointer so that later calls do not install either one twice.
 */
#include "platform/interaction/program_language.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace lirma::ui {

namespace {

// One row of the table; all three are string literals that live for the whole program. source must
// match Qt's English text exactly, with the same & mnemonic marks, or the lookup misses.
struct Entry {
    // The Qt class name that Qt passes as the translation context; the same English text under two
    // contexts needs two rows, as "&Undo" has for QLineEdit and QWidgetTextControl.
    const char* context;
    const char* source;
    const char* romanian;
};

// Qt's texts that the program's windows show (standard buttons, context menus, the print preview,
// the printer and folder dialogs), in Romanian as the rest of the program writes it.
constexpr Entry kEntries[] = {
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Salvare"},
    {"QPlatformTheme", "Save All", "Salvare toate"},
    {"QPlatformTheme", "Open", "Deschidere"},
    {"QPlatformTheme", "&Yes", "&Da"},
    {"QPlatformTheme", "Yes to &All", "Da la &toate"},
    {"QPlatformTheme", "&No", "&Nu"},
    {"QPlatformTheme", "N&o to All", "N&u la toate"},
    {"QPlatformTheme", "Abort", "Abandon"},
    {"QPlatformTheme", "Retry", "Reincercare"},
    {"QPlatformTheme", "Ignore", "Ignorare"},
    {"QPlatformTheme", "Close", "Inchidere"},
    {"QPlatformTheme", "Cancel", "Anulare"},
    {"QPlatformTheme", "Discard", "Renuntare"},
    {"QPlatformTheme", "Help", "Ajutor"},
    {"QPlatformTheme", "Apply", "Aplicare"},
    {"QPlatformTheme", "Reset", "Resetare"},
    {"QPlatformTheme", "Restore Defaults", "Valori implicite"},

    {"QLineEdit", "&Undo", "&Anulare"},
    {"QLineEdit", "&Redo", "&Refacere"},
    {"QLineEdit", "Cu&t", "&Decupare"},
    {"QLineEdit", "&Copy", "&Copiere"},
    {"QLineEdit", "&Paste", "&Lipire"},
    {"QLineEdit", "Delete", "Stergere"},
    {"QLineEdit", "Select All", "Selectare tot"},
    {"QWidgetTextControl", "&Undo", "&Anulare"},
    {"QWidgetTextControl", "&Redo", "&Refacere"},
    {"QWidgetTextControl", "Cu&t", "&Decupare"},
    {"QWidgetTextControl", "&Copy", "&Copiere"},
    {"QWidgetTextControl", "Copy &Link Location", "Copiere adresa &legaturii"},
    {"QWidgetTextControl", "&Paste", "&Lipire"},
    {"QWidgetTextControl", "Delete", "Stergere"},
    {"QWidgetTextControl", "Select All", "Selectare tot"},
    {"QAbstractSpinBox", "&Select All", "&Selectare tot"},
    {"QAbstractSpinBox", "&Step up", "&Creste"},
    {"QAbstractSpinBox", "Step &down", "&Scade"},
    {"QCalendarWidget", "Previous Month", "Luna anterioara"},
    {"QCalendarWidget", "Next Month", "Luna urmatoare"},
    {"QCalendarWidget", "Week", "Saptamana"},

    {"QPrintPreviewDialog", "Print Preview", "Previzualizare"},
    {"QPrintPreviewDialog", "Next page", "Pagina urmatoare"},
    {"QPrintPreviewDialog", "Previous page", "Pagina anterioara"},
    {"QPrintPreviewDialog", "First page", "Prima pagina"},
    {"QPrintPreviewDialog", "Last page", "Ultima pagina"},
    {"QPrintPreviewDialog", "Fit width", "Latimea paginii"},
    {"QPrintPreviewDialog", "Fit page", "Pagina intreaga"},
    {"QPrintPreviewDialog", "Zoom in", "Marire"},
    {"QPrintPreviewDialog", "Zoom out", "Micsorare"},
    {"QPrintPreviewDialog", "Portrait", "Portret"},
    {"QPrintPreviewDialog", "Landscape", "Peisaj"},
    {"QPrintPreviewDialog", "Show single page", "O singura pagina"},
    {"QPrintPreviewDialog", "Show facing pages", "Doua pagini alaturate"},
    {"QPrintPreviewDialog", "Show overview of all pages", "Toate paginile"},
    {"QPrintPreviewDialog", "Print", "Tiparire"},
    {"QPrintPreviewDialog", "Page setup", "Configurare pagina"},
    {"QPrintPreviewDialog", "Page Setup", "Configurare pagina"},
    {"QPrintPreviewDialog", "Export to PDF", "Salvare ca PDF"},
    {"QPrintPreviewDialog", "Export", "Salvare"},

    {"QPrintDialog", "Print", "Tiparire"},
    {"QPrintDialog", "&Print", "&Tiparire"},
    {"QPrintDialog", "&Options >>", "&Optiuni >>"},
    {"QPrintDialog", "&Options <<", "&Optiuni <<"},
    {"QPrintDialog", "All Pages", "Toate paginile"},
    {"QPrintDialog", "Odd Pages", "Paginile impare"},
    {"QPrintDialog", "Even Pages", "Paginile pare"},
    {"QPrintDialog", "Print to File (PDF)", "Tiparire in fisier (PDF)"},
    {"QPrintDialog", "Local file", "Fisier local"},
    {"QPrintDialog", "Write PDF file", "Scrie un fisier PDF"},
    {"QPrintWidget", "Printer", "Imprimanta"},
    {"QPrintWidget", "&Name:", "&Nume:"},
    {"QPrintWidget", "P&roperties", "P&roprietati"},
    {"QPrintWidget", "Location:", "Locatie:"},
    {"QPrintWidget", "Preview", "Previzualizare"},
    {"QPrintWidget", "Type:", "Tip:"},
    {"QPrintWidget", "Output &file:", "&Fisier:"},
    {"QPrintSettingsOutput", "Print range", "Ce se tipareste"},
    {"QPrintSettingsOutput", "Print all", "Tot"},
    {"QPrintSettingsOutput", "Pages from", "Paginile de la"},
    {"QPrintSettingsOutput", "to", "la"},
    {"QPrintSettingsOutput", "Pages", "Paginile"},
    {"QPrintSettingsOutput", "Current Page", "Pagina curenta"},
    {"QPrintSettingsOutput", "Selection", "Selectia"},
    {"QPrintSettingsOutput", "Page Set:", "Setul de pagini:"},
    {"QPrintSettingsOutput", "Output Settings", "Iesire"},
    {"QPrintSettingsOutput", "Copies:", "Exemplare:"},
    {"QPrintSettingsOutput", "Collate", "Asamblare"},
    {"QPrintSettingsOutput", "Reverse", "In ordine inversa"},
    {"QPrintSettingsOutput", "Copies", "Exemplare"},
    {"QPrintSettingsOutput", "Color Mode", "Culori"},
    {"QPrintSettingsOutput", "Color", "Color"},
    {"QPrintSettingsOutput", "Grayscale", "Tonuri de gri"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Tiparire fata-verso"},
    {"QPrintSettingsOutput", "Off", "Nu"},
    {"QPrintSettingsOutput", "Long side binding", "Legare pe latura lunga"},
    {"QPrintSettingsOutput", "Short side binding", "Legare pe latura scurta"},
    {"QPrintSettingsOutput", "Options", "Optiuni"},
    {"QPageSetupWidget", "Paper", "Hartie"},
    {"QPageSetupWidget", "Page size:", "Formatul paginii:"},
    {"QPageSetupWidget", "Width:", "Latime:"},
    {"QPageSetupWidget", "Height:", "Inaltime:"},
    {"QPageSetupWidget", "Paper source:", "Sursa hartiei:"},
    {"QPageSetupWidget", "Orientation", "Orientare"},
    {"QPageSetupWidget", "Portrait", "Portret"},
    {"QPageSetupWidget", "Landscape", "Peisaj"},
    {"QPageSetupWidget", "Reverse landscape", "Peisaj inversat"},
    {"QPageSetupWidget", "Reverse portrait", "Portret inversat"},
    {"QPageSetupWidget", "Margins", "Margini"},
    {"QPageSetupWidget", "top margin", "marginea de sus"},
    {"QPageSetupWidget", "left margin", "marginea din stanga"},
    {"QPageSetupWidget", "right margin", "marginea din dreapta"},
    {"QPageSetupWidget", "bottom margin", "marginea de jos"},
    {"QPageSetupWidget", "Page Layout", "Asezarea paginilor"},
    {"QPageSetupWidget", "Page order:", "Ordinea paginilor:"},
    {"QPageSetupWidget", "Pages per sheet:", "Pagini pe foaie:"},
    {"QPageSetupWidget", "Millimeters (mm)", "Milimetri (mm)"},
    {"QPageSetupWidget", "Inches (in)", "Inci (in)"},
    {"QPageSetupWidget", "Points (pt)", "Puncte (pt)"},
    {"QPageSetupWidget", "Custom", "Personalizat"},

    {"QFileDialog", "Look in:", "Cauta in:"},
    {"QFileDialog", "Back", "Inapoi"},
    {"QFileDialog", "Go back", "Inapoi"},
    {"QFileDialog", "Forward", "Inainte"},
    {"QFileDialog", "Go forward", "Inainte"},
    {"QFileDialog", "Parent Directory", "Dosarul parinte"},
    {"QFileDialog", "Go to the parent directory", "La dosarul parinte"},
    {"QFileDialog", "Create New Folder", "Dosar nou"},
    {"QFileDialog", "Create a New Folder", "Creeaza un dosar nou"},
    {"QFileDialog", "List View", "Lista"},
    {"QFileDialog", "Change to list view mode", "Afisare ca lista"},
    {"QFileDialog", "Detail View", "Detalii"},
    {"QFileDialog", "Change to detail view mode", "Afisare cu detalii"},
    {"QFileDialog", "Sidebar", "Locuri"},
    {"QFileDialog", "List of places and bookmarks", "Locuri si semne de carte"},
    {"QFileDialog", "Files", "Fisiere"},
    {"QFileDialog", "Files of type:", "Fisiere de tipul:"},
    {"QFileDialog", "Open", "Deschidere"},
    {"QFileDialog", "Save As", "Salvare ca"},
    {"QFileDialog", "File &name:", "&Numele fisierului:"},
    {"QFileDialog", "&Open", "&Deschide"},
    {"QFileDialog", "&Save", "&Salveaza"},
    {"QFileDialog", "All Files (*)", "Toate fisierele (*)"},
    {"QFileDialog", "&Rename", "&Redenumire"},
    {"QFileDialog", "&Delete", "&Stergere"},
    {"QFileDialog", "Show &hidden files", "Arata fisierele &ascunse"},
    {"QFileDialog", "&New Folder", "Dosar &nou"},
    {"QFileDialog", "Find Directory", "Alegeti dosarul"},
    {"QFileDialog", "Directories", "Dosare"},
    {"QFileDialog", "Directory:", "Dosar:"},
    {"QFileDialog", "&Choose", "&Alege"},
    {"QFileSystemModel", "Computer", "Calculator"},
    {"QFileSystemModel", "Name", "Nume"},
    {"QFileSystemModel", "Size", "Marime"},
    {"QFileSystemModel", "Type", "Tip"},
    {"QFileSystemModel", "Date Modified", "Modificat la"},
    {"QAbstractFileIconProvider", "Drive", "Unitate"},
    {"QAbstractFileIconProvider", "Folder", "Dosar"},
    {"QTabBar", "Scroll Left", "Derulare la stanga"},
    {"QTabBar", "Scroll Right", "Derulare la dreapta"},
};

// The lambda builds the hash on the first call only (a function-local static), and every call
// returns that same hash by reference.
const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        // The key is the context and the source text joined by the separator character, exactly as
        // ProgramTranslation joins them; if the two joins differ, no text is ever found. Example:
        // {"QLineEdit", "&Copy"} becomes "QLineEdit", the separator, "&Copy", mapped to
        // "&Copiere".
        for (const Entry& e : kEntries)
            h.insert(QLatin1String(e.context) + QLatin1Char('\x1f') + QString::fromUtf8(e.source),
                     QString::fromUtf8(e.romanian));
        return h;
    }();
    return t;
}

// A translator with no file behind it: every translate request Qt sends it is answered from the
// table.
class ProgramTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    // The disambiguation and count arguments are ignored, so plural and disambiguated forms of a
    // text all get its single table entry. An empty answer for an unknown text lets Qt ask the
    // next installed translator or keep the English text.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return ProgramTranslation(context, sourceText);
    }
    // A QTranslator that has loaded no file counts as empty; this one holds its texts in the
    // table, so it reports that it has some.
    bool isEmpty() const override { return false; }
};

} // namespace

// Example: with the group separator omitted, QLocale::toString(1234567) gives "1234567" with no
// mark between the thousands, matching how the program writes numbers itself.
QLocale ProgramLocale()
{
    QLocale ro(QLocale::Romanian, QLocale::Romania);
    ro.setNumberOptions(QLocale::OmitGroupSeparator);
    return ro;
}

// Example: ("QFileDialog", "&Save") gives "&Salveaza"; ("QFileDialog", "Cancel") gives "" because
// that text is listed only under QPlatformTheme.
QString ProgramTranslation(const char* context, const char* sourceText)
{
    // A null context or text cannot form a key; for any key it lacks, QHash::value also gives an
    // empty string.
    if (!context || !sourceText)
        return {};
    return table().value(QLatin1String(context) + QLatin1Char('\x1f') + QString::fromUtf8(sourceText));
}

void UseProgramLanguage()
{
    // Set before the application check, so the default locale takes effect even when no
    // application object exists yet.
    QLocale::setDefault(ProgramLocale());
    auto* app = QCoreApplication::instance();
    // Translators need an application to be installed on and to own them; without one nothing more
    // happens, and a call made once the application exists installs them.
    if (!app)
        return;
    // Guarded pointers become null when the application that parents the translator deletes it, so
    // a call on a new application installs fresh ones instead of skipping them.
    static QPointer<QTranslator> own;
    static QPointer<QTranslator> qt;
    // Installed first, so Qt asks it only after any translator installed later, such as the qtbase
    // file below.
    if (!own) {
        own = new ProgramTranslator(app);
        QCoreApplication::installTranslator(own);
    }
    // Qt's own Romanian file, when the system has one, is asked first (installed last).
    if (!qt) {
        // Parented to the application so it is deleted along with it; when no file loads it is
        // deleted here at once, leaving qt null so the next call tries again.
        auto* file = new QTranslator(app);
        // QTranslator::load builds file names from the locale's languages with the "qtbase" prefix
        // and "_" separator, and looks for them in Qt's translations folder.
        if (file->load(ProgramLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt = file);
        else
            delete file;
    }
}

} // namespace lirma::ui
