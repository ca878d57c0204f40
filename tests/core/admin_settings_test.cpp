/*
 * Tests how AdminSettings moves administrator values between the AdminValues store, the Ini.dbf
 * table and the settings file Lirma.set. Load fills the store and writes nothing, Seed writes the
 * missing defaults, and Save runs its checks in a fixed order before it writes both files and
 * reports changed values through the log hook. Ini.dbf is written and read back by the fixture's
 * independent python tools, so the database is reset or rebuilt around every such access. The
 * scripted interaction answers questions and folder choices in queue order and records messages,
 * balloon problems and progress, which the tests then compare. Importing levels from another
 * folder and unlocking a page are covered as well.
 */
#include "core/admin_settings.h"
#include "core/admin_texts.h"

#include "core/admin_test_support.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace lirma;
using namespace lirma::core;
using lirma::test::IniRow;
using lirma::ui::ScriptedInteraction;

namespace {

// Uses the shared folder fixture unchanged.
class AdminLoadTest : public test::AdminFolderTest {};
// Adds helpers that compare the written files before and after a save and collect what the save
// logs.
class AdminSaveTest : public test::AdminFolderTest {
protected:
    // Everything a save may write, to compare before and after.
    QByteArray snapshot() const
    {
        // Ini.dbf and Lirma.set are concatenated, each followed by '|'. A file that cannot be
        // opened adds only the separator, so an absent file and an empty one give the same
        // snapshot.
        QByteArray all;
        for (const QString& f : {iniPath(), QDir(data).filePath("Lirma.set")}) {
            QFile file(f);
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
            all += '|';
        }
        return all;
    }
    // Saves as user "ION". Every page the save asks to show is recorded only when a vector is
    // passed.
    AdminSettings::SaveOutcome save(std::vector<AdminPage>* pages = nullptr)
    {
        AdminSettings::SaveHooks hooks;
        hooks.showPage = [pages](AdminPage p) {
            if (pages)
                pages->push_back(p);
        };
        // Only the action text is kept, and the role argument is ignored, so tests compare log
        // lines by their wording alone.
        hooks.log = [this](const QString& rol, const QString& action) { logged.push_back(action); };
        return admin->Save(QStringLiteral("ION"), hooks);
    }
    // Grows across saves in one test, which lets a test count how many actions a second save adds.
    QStringList logged;
};

// Builds the exact question a save asks for a rate outside its legal range. The bounds are passed
// as text so they match the message character for character, for example "0.08" and "0.2" for
// CotaCRPF.
QString rateQuestion(const char* name, const char* low, const char* high)
{
    return "\rCota " + QString(name) + " nu se incadreaza in intervalul legal " + low + "% - " + high +
           "% !\rContinuam asa?";
}

} // namespace

// Shows that a missing Ini.dbf is created by Seed and not by Load, with one FORM4 row per input
// that is not a check box.
TEST_F(AdminLoadTest, MissingIniDbfIsCreatedWithOneForm4RowPerInputHoldingTheDesignValue)
{
    // Loading alone writes nothing: a command that only reads never seeds the file.
    admin->Load(QString());
    EXPECT_FALSE(QFile::exists(iniPath()));
    // Until something is stored, the store still shows the design value.
    EXPECT_EQ(values.text("EC3ZB"), "42");
    // The test takes an empty result from Seed as success.
    EXPECT_TRUE(admin->Seed().isEmpty());
    // This second load runs after seeding, so it reads the file Seed just created.
    admin->Load(QString());
    EXPECT_TRUE(admin->problems().isEmpty()) << admin->problems().join('\n').toStdString();
    // The store is closed before dbfread opens the file, so the file is read exactly as the store
    // left it.
    db.reset();
    const std::vector<IniRow> rows = test::ReadIniWithDbfread(iniPath());
    std::vector<IniRow> expected;
    // A fresh AdminValues holds only design values. Because the comparison uses ==, the file's row
    // order must match names() order.
    AdminValues design;
    for (const QString& name : design.names())
        if (design.input(name)->kind != InputKind::Check)
            expected.push_back({"FORM4", name.toStdString(), design.text(name).toStdString()});
    EXPECT_EQ(rows.size(), expected.size());
    EXPECT_TRUE(rows == expected);
    // A few by hand, so a wrong design table cannot pass unnoticed.
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), IniRow{"FORM4", "EC3ZB", "42"}) != rows.end());
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), IniRow{"FORM4", "TIR6", "IV"}) != rows.end());
    // Check boxes such as PreviewC are kept in the settings file and never get a row.
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), IniRow{"FORM4", "PreviewC", "DA"}) == rows.end());
}

// The owner ranking decides which value wins, whatever order the rows have in the file: FRCOMB
// beats FR12, and FR12 beats FORM4.
TEST_F(AdminLoadTest, Fr12OverridesForm4AndFrcombOverridesBothUnknownNamesSkipped)
{
    writeIni({
        {"FRCOMB", "EC1ZC", "31"},
        {"FORM4", "EC1ZA", "50"},
        {"FR12", "EC1ZA", "60"},
        {"FORM4", "EC1ZB", "51"},
        {"FR12", "EC1ZC", "30"},
        {"FORM4", "ec2za", "  25 "}, // names without regard to case, numbers trimmed
        {"FORM4", "NOSUCHFIELD", "9"},
        {"ALTA", "EC2ZB", "99"}, // other owners are not read
        {"FORM4", "PrimariaLab", "COMUNA  X"},
        {"FORM4", "TEZ2", "E"}, // kept although not an entry
        {"FORM4", "JudetulLab", "CLUJ"},
    });
    // EC1ZC shows 31 even though its FR12 row of 30 comes later in the file. EC2ZB keeps its
    // design value 20 because only the ALTA row names it, and EC1ZD keeps 30 because no row names
    // it.
    admin->Load(QString());
    struct Case {
        const char* name;
        const char* value;
    };
    for (const Case& c : std::vector<Case>{{"EC1ZA", "60"},
                                           {"EC1ZB", "51"},
                                           {"EC1ZC", "31"},
                                           {"EC2ZA", "25"},
                                           {"EC2ZB", "20"},
                                           {"EC1ZD", "30"},
                                           {"PrimariaLab", "COMUNA  X"},
                                           {"TEZ2", "E"},
                                           {"JudetulLab", "CLUJ"}})
        EXPECT_EQ(values.text(c.name), c.value) << c.name;
    // A list value read from Ini.dbf that is not among the list's entries is added to them, so the
    // stored "E" can still be shown.
    EXPECT_TRUE(values.entries("TEZ2").contains("E"));
}

// Settings-file numbers take precedence over Ini.dbf even when they are absent or unreadable. In
// that case the design default is shown, never the 77 from Ini.dbf.
TEST_F(AdminLoadTest, NumbersOfTheSettingsFileWithTheirDefaults)
{
    struct Case {
        const char* key;
        const char* stored; // nullptr: absent
        const char* field;
        const char* shown;
    };
    // Stored numbers are shown in normal form ("0.50" becomes "0.5", "5.0" becomes "5") and
    // trimmed. A comma decimal such as "1,2" is not read and falls back to the default.
    const std::vector<Case> cases = {
        {"COTACNPF", "abc", "CotaCNPF", "0.4"},
        {"COTACNPF", nullptr, "CotaCNPF", "0.4"},
        {"COTACNPF", "0.50", "CotaCNPF", "0.5"},
        {"COTACRPF", "", "CotaCRPF", "0.1"},
        {"COTACRPF", " 0.15 ", "CotaCRPF", "0.15"},
        {"COTACRPJ", "1,2", "CotaCRPJ", "0.1"},
        {"COTACNPJ", "0.9", "CotaCNPJ", "0.9"},
        {"REDC", "x", "RedC", "10"},
        {"REDC", "5.0", "RedC", "5"},
        {"RATAINF", nullptr, "RataInfE", "0"},
        {"RATAINF", "13.80", "RataInfE", "13.8"},
        {"MAJHCL", "abc", "MajHCL", "0"},
        {"MAJHCL", "20", "MajHCL", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + (c.stored ? c.stored : "<absent>"));
        // Each case starts without a settings file, so a key written by an earlier case cannot
        // leak into this one.
        QFile::remove(QDir(data).filePath("Lirma.set"));
        // Ini.dbf says something else: the settings file wins.
        writeIni({{"FORM4", c.field, "77"}});
        if (c.stored) {
            ASSERT_TRUE(settings->WriteSetting("SERVER", c.key, c.stored));
        }
        admin->Load(QString());
        EXPECT_EQ(values.text(c.field), c.shown);
    }
}

// A stored EvalPJAni counts only when it is a whole number. Otherwise the field's own value is
// used: the Ini.dbf row if there is one, else the design value 5.
TEST_F(AdminLoadTest, EvalPJAniIsAWholeNumberOrTheFieldsValue)
{
    struct Case {
        const char* stored;
        const char* ini; // nullptr: no row
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{
             {"7", "3", "7"}, {nullptr, "3", "3"}, {"x", "4", "4"}, {"2.5", nullptr, "5"}, {nullptr, nullptr, "5"}}) {
        QFile::remove(QDir(data).filePath("Lirma.set"));
        if (c.ini)
            writeIni({{"FORM4", "EvalPJAni", c.ini}});
        else
            writeIni({{"FORM4", "EC1ZA", "40"}});
        if (c.stored) {
            ASSERT_TRUE(settings->WriteSetting("SERVER", "EvalPJAni", c.stored));
        }
        admin->Load(QString());
        EXPECT_EQ(values.text("EvalPJAni"), c.shown) << (c.stored ? c.stored : "-") << " " << (c.ini ? c.ini : "-");
    }
}

// Yes/no options are read from their sections, and Seed writes "NU" into the flags that are still
// empty.
TEST_F(AdminLoadTest, YesNoOptionsAndTheDefaultsWrittenWhenEmpty)
{
    ASSERT_TRUE(settings->WriteSetting("SERVER", "PREVIEWL", "da"));
    // BONIF50 is written under "Server" yet reads as checked, so the case of the section name does
    // not matter here.
    ASSERT_TRUE(settings->WriteSetting("Server", "BONIF50", "DA"));
    ASSERT_TRUE(settings->WriteSetting("ION", "FORMATPDF", "DA"));
    // INEXCEL belongs to another user's section, so it stays off for ION.
    ASSERT_TRUE(settings->WriteSetting("MARIA", "INEXCEL", "DA"));
    admin->Load("ION");
    // Load alone leaves FARAMAJORARI unwritten.
    EXPECT_EQ(setting("SERVER", "FARAMAJORARI"), "");
    EXPECT_TRUE(admin->Seed().isEmpty());
    admin->Load("ION");
    // "da" in lower case does not check the box, even though PreviewC is checked by design.
    EXPECT_FALSE(values.isChecked("PreviewC")); // only "DA" counts, whatever the design
    EXPECT_TRUE(values.isChecked("Bonificatie50"));
    EXPECT_FALSE(values.isChecked("BonifPJ"));
    EXPECT_TRUE(values.isChecked("FormatPDF"));
    EXPECT_FALSE(values.isChecked("InExcel"));
    EXPECT_EQ(setting("SERVER", "FARAMAJORARI"), "NU");
    // The lock key carries the fiscal year, and the fixture's default year is 2024.
    EXPECT_EQ(setting("SERVER", "ADMINBLOCAT2024"), "NU");
    EXPECT_FALSE(admin->yearLocked());
    EXPECT_FALSE(admin->faraMajorari());

    admin->Load(QString()); // before login the per-user options read off
    EXPECT_FALSE(values.isChecked("FormatPDF"));

    // Unlike the check boxes, these two flags accept padded and lower-case "da".
    ASSERT_TRUE(settings->WriteSetting("SERVER", "FARAMAJORARI", " da "));
    ASSERT_TRUE(settings->WriteSetting("SERVER", "ADMINBLOCAT2024", "da"));
    admin->Load("ION");
    EXPECT_TRUE(admin->faraMajorari());
    EXPECT_TRUE(admin->yearLocked());
    // Reading the lock does not rewrite the value that is stored.
    EXPECT_EQ(setting("SERVER", "ADMINBLOCAT2024"), "da");
}

// The lock key follows the year set on the session, so Seed and Load touch ADMINBLOCAT2023 here,
// and a lock on 2024 has no effect.
TEST_F(AdminLoadTest, TheYearLockIsTheSessionsYearsNotTheEditions)
{
    // Last year's folder opened with --year 2023: its own lock, seeded and read.
    admin->setFiscalYear(2023);
    EXPECT_TRUE(admin->Seed().isEmpty());
    EXPECT_EQ(setting("SERVER", "ADMINBLOCAT2023"), "NU");
    EXPECT_EQ(setting("SERVER", "ADMINBLOCAT2024"), "");
    ASSERT_TRUE(settings->WriteSetting("SERVER", "ADMINBLOCAT2024", "DA"));
    admin->Load("ION");
    EXPECT_FALSE(admin->yearLocked());
    ASSERT_TRUE(settings->WriteSetting("SERVER", "ADMINBLOCAT2023", "DA"));
    admin->Load("ION");
    EXPECT_TRUE(admin->yearLocked());
}

// A positive RATAINF turns RATAINFPF on only while that key is absent. A stored "NU" is kept, and
// a rate of zero or an unreadable rate leaves the key empty.
TEST_F(AdminLoadTest, InflationRateSwitchesResidentialIndexingOnOnce)
{
    struct Case {
        const char* rate;
        const char* stored; // RATAINFPF before the load; nullptr: absent
        const char* after;
        bool checked;
    };
    for (const Case& c : std::vector<Case>{{"5", nullptr, "DA", true},
                                           {"5", "NU", "NU", false},
                                           {"0", nullptr, "", false},
                                           {"abc", nullptr, "", false}}) {
        SCOPED_TRACE(std::string(c.rate) + " " + (c.stored ? c.stored : "-"));
        // Each case starts from an empty settings file, so the previous case's RATAINFPF does not
        // count as already stored.
        QFile::remove(QDir(data).filePath("Lirma.set"));
        ASSERT_TRUE(settings->WriteSetting("SERVER", "RATAINF", c.rate));
        if (c.stored) {
            ASSERT_TRUE(settings->WriteSetting("CONST", "RATAINFPF", c.stored));
        }
        // Loading shows the box as it will be stored; seeding stores it.
        admin->Load(QString());
        EXPECT_EQ(values.isChecked("RataInfPFR"), c.checked);
        // Seeding writes the box's state: "DA" when it is on, and nothing when the rate gives no
        // reason.
        EXPECT_TRUE(admin->Seed().isEmpty());
        admin->Load(QString());
        EXPECT_EQ(setting("CONST", "RATAINFPF"), c.after);
        EXPECT_EQ(values.isChecked("RataInfPFR"), c.checked);
    }
    // The other two inflation boxes are read from CONST as they stand, with no rule tied to the
    // rate.
    ASSERT_TRUE(settings->WriteSetting("CONST", "RATAINFPFN", "DA"));
    ASSERT_TRUE(settings->WriteSetting("CONST", "RATAINFPJ", "DA"));
    admin->Load(QString());
    EXPECT_TRUE(values.isChecked("RataInfPFN"));
    EXPECT_TRUE(values.isChecked("RataInfPJ"));
}

// Load rebuilds the store from what is stored, so unsaved edits are lost and every page is locked
// again.
TEST_F(AdminLoadTest, LoadDiscardsEditsAndLocksThePagesAgain)
{
    admin->Load(QString());
    values.setPageUnlocked(AdminPage::Vehicles, true);
    values.setText("AUTO1", "999");
    values.setText("PrimariaLab", "NESALVAT");
    admin->Load(QString());
    EXPECT_EQ(values.text("AUTO1"), "0");
    // Nothing was ever seeded, so the values go back to design: "0" for AUTO1 and an empty
    // PrimariaLab.
    EXPECT_EQ(values.text("PrimariaLab"), "");
    EXPECT_TRUE(values.isReadOnly("AUTO1"));
}

// Save runs its checks in this order: rate questions first, then the number of years, then the
// increase. Refusing a question or failing a check stops the save before anything is written.
TEST_F(AdminSaveTest, ChecksInTheirOrderWithTheirTexts)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> set;
        std::vector<int> answers; // replies to the questions, in order
        std::vector<QString> questions;
        QString balloon;
        const char* balloonField;
        AdminSettings::SaveOutcome outcome;
    };
    using O = AdminSettings::SaveOutcome;
    // CR rates must lie in 0.08–0.2 and CN rates in 0.2–1.3, with the bounds inside. Rates are
    // asked in the save's own order, not the order they were edited. EvalPJAni must be a whole
    // number above zero, MajHCL may be at most 50, and an empty rate counts as outside its range.
    const std::vector<Case> cases = {
        {"CotaCRPF 0.3, DA",
         {{"CotaCRPF", "0.3"}},
         {ui::ReplyDa},
         {rateQuestion("CotaCRPF", "0.08", "0.2")},
         {},
         "",
         O::Saved},
        {"CotaCRPF 0.3, NU",
         {{"CotaCRPF", "0.3"}},
         {ui::ReplyNu},
         {rateQuestion("CotaCRPF", "0.08", "0.2")},
         {},
         "",
         O::Stopped},
        {"two rates outside, asked in order",
         {{"CotaCNPJ", "0.1"}, {"CotaCNPF", "1.5"}},
         {ui::ReplyDa, ui::ReplyDa},
         {rateQuestion("CotaCNPF", "0.2", "1.3"), rateQuestion("CotaCNPJ", "0.2", "1.3")},
         {},
         "",
         O::Saved},
        {"second rate refused",
         {{"CotaCRPJ", "0.07"}, {"CotaCNPJ", "2"}},
         {ui::ReplyDa, ui::ReplyNu},
         {rateQuestion("CotaCRPJ", "0.08", "0.2"), rateQuestion("CotaCNPJ", "0.2", "1.3")},
         {},
         "",
         O::Stopped},
        {"bounds are inside",
         {{"CotaCRPF", "0.08"}, {"CotaCNPF", "1.3"}, {"CotaCRPJ", "0.2"}, {"CotaCNPJ", "0.2"}},
         {},
         {},
         {},
         "",
         O::Saved},
        {"empty rate is outside",
         {{"CotaCRPF", ""}},
         {ui::ReplyNu},
         {rateQuestion("CotaCRPF", "0.08", "0.2")},
         {},
         "",
         O::Stopped},
        {"years 0.7", {{"EvalPJAni", "0.7"}}, {}, {}, "Numar ani incorect!", "EvalPJAni", O::Stopped},
        {"years empty", {{"EvalPJAni", ""}}, {}, {}, "Numar ani incorect!", "EvalPJAni", O::Stopped},
        {"increase 51", {{"MajHCL", "51"}}, {}, {}, "Valoarea maxima este 50% !", "MajHCL", O::Stopped},
        {"increase 50", {{"MajHCL", "50.0"}}, {}, {}, {}, "", O::Saved},
        {"rate first, then years, then increase",
         {{"CotaCRPF", "0.3"}, {"EvalPJAni", "0"}, {"MajHCL", "51"}},
         {ui::ReplyDa},
         {rateQuestion("CotaCRPF", "0.08", "0.2")},
         "Numar ani incorect!",
         "EvalPJAni",
         O::Stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(QDir(data).filePath("Lirma.set"));
        // A fresh load as ION, with the settings file removed, gives every case the same starting
        // values.
        admin->Load("ION");
        // Messages from the load are cleared so that only the save's questions are compared.
        scripted.clearRecords();
        for (const auto& [name, value] : c.set)
            values.setText(name, value);
        // Replies are queued for the rate-question title and used in order. At the end the queue
        // must be empty, so the save asked at least as many questions as were scripted.
        for (int a : c.answers)
            scripted.answerMessage(a, "Cote H.C.L.");
        const QByteArray before = snapshot();
        // The progress count is taken before the save, which shows that a stopped save never
        // starts the progress window.
        const int begins = scripted.scriptedProgress().begins();
        std::vector<AdminPage> pages;
        EXPECT_EQ(save(&pages), c.outcome);
        EXPECT_EQ(scripted.pendingAnswers(), 0);
        std::vector<QString> asked;
        for (const auto& m : scripted.messages())
            if (m.title == "Cote H.C.L.") {
                asked.push_back(m.text);
                EXPECT_EQ(m.kind, ui::KindAtentie);
            }
        EXPECT_EQ(asked, c.questions);
        const auto problems = scripted.problems();
        if (c.balloon.isEmpty()) {
            EXPECT_TRUE(problems.empty());
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].text, c.balloon);
        }
        // Any question or balloon sends the window to the Buildings page, where these inputs sit,
        // so the user sees the offending value.
        if (!c.questions.empty() || !c.balloon.isEmpty()) {
            ASSERT_FALSE(pages.empty());
            EXPECT_EQ(pages.back(), AdminPage::Buildings);
        }
        // A stopped save leaves both files byte for byte as before.
        if (c.outcome == AdminSettings::SaveOutcome::Stopped) {
            EXPECT_EQ(snapshot(), before); // nothing written
            EXPECT_EQ(scripted.scriptedProgress().begins(), begins);
        }
    }
}

// Before the check, the years value is cut to its whole part, and this stays in the field even
// when the save stops: "0.7" becomes "0" and is refused, "6.9" becomes "6" and is stored.
TEST_F(AdminSaveTest, YearsAreCutToTheWholePartAndRateTextsRewritten)
{
    admin->Load("ION");
    values.setText("EvalPJAni", "0.7");
    EXPECT_EQ(save(), AdminSettings::SaveOutcome::Stopped);
    EXPECT_EQ(values.text("EvalPJAni"), "0");
    values.setText("EvalPJAni", "6.9");
    // The rate is stored in normal form ("013.80" becomes "13.8"), and an empty MajHCL is stored
    // as "0".
    values.setText("RataInfE", "013.80");
    values.setText("MajHCL", "");
    EXPECT_EQ(save(), AdminSettings::SaveOutcome::Saved);
    EXPECT_EQ(values.text("EvalPJAni"), "6");
    EXPECT_EQ(setting("SERVER", "EvalPJAni"), "6");
    EXPECT_EQ(setting("SERVER", "RATAINF"), "13.8");
    EXPECT_EQ(setting("SERVER", "MAJHCL"), "0");
}

// One save writes every setting and updates Ini.dbf. A reload from a new store then gives back
// exactly the saved values.
TEST_F(AdminSaveTest, WritesTheSettingsFileAndEveryIniRowAndLoadsBackTheSame)
{
    // Each value also has FR12 or FRCOMB rows, and these outrank FORM4 on load, so the save must
    // update them too.
    writeIni({
        {"FORM4", "EC1ZA", "40"},
        {"FR12", "EC1ZA", "40"},
        {"FRCOMB", "AUTO1", "72"},
        {"FORM4", "AUTO1", "72"},
        {"FORM4", "primarialab", "VECHI"}, // spelled otherwise by an older edition
    });
    admin->Load("ION");
    EXPECT_EQ(values.text("PrimariaLab"), "VECHI");
    values.setText("PrimariaLab", "COMUNA DE TEST");
    values.setText("JudetulLab", "ALBA");
    values.setText("RataInfE", "3");
    values.setText("CotaCRPF", "0.2");
    values.setText("RedC", "5");
    values.setText("VN1", "3");
    values.setText("TEZ3", "A");
    values.setChecked("BonifPJ", true);
    values.setChecked("PreviewC", true);
    values.setChecked("FormatPDF", true);
    values.setChecked("RataInfPJ", true);
    values.setPageUnlocked(AdminPage::Extravilan, true);
    values.setPageUnlocked(AdminPage::Vehicles, true);
    values.setText("EC1ZA", "45");
    values.setText("AUTO1", "80");
    // The Extravilan and Vehicles pages are unlocked first because EC1ZA and AUTO1 are level
    // inputs and read-only while locked.
    ASSERT_EQ(save(), AdminSettings::SaveOutcome::Saved);

    // The progress window showed the saving and was hidden again.
    EXPECT_EQ(scripted.scriptedProgress().texts().last(), "Salvare Constante");
    // The progress window runs from 0 to 10 and ends full.
    EXPECT_EQ(scripted.scriptedProgress().maximum(), 10);
    EXPECT_EQ(scripted.scriptedProgress().position(), 10);
    EXPECT_FALSE(scripted.scriptedProgress().isShown());

    struct Key {
        const char* section;
        const char* key;
        const char* value;
    };
    // REDUCERE_JURIDICE follows BonifPJ, and FORMATPDF and INEXCEL go to the user's own section.
    // RATAINFPF is saved as "NU" because setting the rate does not tick the box: the box was off
    // after the load, when the rate was still 0.
    for (const Key& k : std::vector<Key>{{"SERVER", "PREVIEWL", "DA"},
                                         {"SERVER", "BONIF50", "NU"},
                                         {"SERVER", "REDUCERE_JURIDICE", "DA"},
                                         {"ION", "FORMATPDF", "DA"},
                                         {"ION", "INEXCEL", "NU"},
                                         {"SERVER", "COTACRPF", "0.2"},
                                         {"SERVER", "COTACNPF", "0.4"},
                                         {"SERVER", "COTACRPJ", "0.1"},
                                         {"SERVER", "COTACNPJ", "0.4"},
                                         {"SERVER", "REDC", "5"},
                                         {"SERVER", "RATAINF", "3"},
                                         {"SERVER", "MAJHCL", "0"},
                                         {"SERVER", "EvalPJAni", "5"},
                                         {"CONST", "RATAINFPF", "NU"},
                                         {"CONST", "RATAINFPFN", "NU"},
                                         {"CONST", "RATAINFPJ", "DA"}})
        EXPECT_EQ(setting(k.section, k.key), k.value) << k.key;

    // The store is closed before dbfread reads the file.
    db.reset();
    auto ini = iniByOwner();
    EXPECT_EQ(ini["FORM4"]["EC1ZA"], "45");
    EXPECT_EQ(ini["FR12"]["EC1ZA"], "45");
    EXPECT_EQ(ini["FRCOMB"]["AUTO1"], "80"); // else the next load would bring 72 back
    EXPECT_EQ(ini["FORM4"]["AUTO1"], "80");
    // An existing row is updated under the name it already has, so the lower-case spelling stays
    // and no second row is added.
    EXPECT_EQ(ini["FORM4"]["primarialab"], "COMUNA DE TEST");
    EXPECT_EQ(ini["FORM4"].count("PrimariaLab"), 0u);
    // Rows the old file lacked were added, so no value is lost.
    EXPECT_EQ(ini["FORM4"]["VN1"], "3");
    EXPECT_EQ(ini["FORM4"]["JudetulLab"], "ALBA");
    EXPECT_EQ(ini["FORM4"]["TEZ3"], "A");
    // EC2ZA was never edited. Its row is added with its current value, 22.
    EXPECT_EQ(ini["FORM4"]["EC2ZA"], "22");
    EXPECT_EQ(ini["FR12"].size(), 1u); // only rows that were there change
    EXPECT_EQ(ini["FRCOMB"].size(), 1u);

    // A fresh store loads exactly what was saved.
    db = std::make_unique<storage::Database>(data.toStdString());
    AdminValues reloaded;
    AdminSettings again(reloaded, *db, *settings);
    again.Load("ION");
    for (const QString& name : values.names())
        EXPECT_EQ(reloaded.text(name), values.text(name)) << name.toStdString();

    // The two changed levels are in the activity log with their old and new values.
    EXPECT_EQ(logged, (QStringList{"Modificare valoare EC1ZA: 40 -> 45", "Modificare valoare AUTO1: 72 -> 80",
                                   "Modificare valoare VN1: 0 -> 3"}));
}

// The second save finds nothing changed, so it logs nothing, and it updates existing rows instead
// of inserting them again.
TEST_F(AdminSaveTest, ASecondSaveWritesTheSameAndLogsNothingNew)
{
    admin->Load("ION");
    values.setPageUnlocked(AdminPage::WaterVehicles, true);
    values.setText("APA3", "25");
    ASSERT_EQ(save(), AdminSettings::SaveOutcome::Saved);
    ASSERT_EQ(logged.size(), 1);
    ASSERT_EQ(save(), AdminSettings::SaveOutcome::Saved);
    EXPECT_EQ(logged.size(), 1);
    db.reset();
    // Counts rows per owner and name to show that no owner/name pair occurs twice.
    std::map<std::string, int> seen;
    for (const IniRow& r : test::ReadIniWithDbfread(iniPath()))
        ++seen[r.forma + "/" + r.nume];
    for (const auto& [key, n] : seen)
        EXPECT_EQ(n, 1) << key; // no row inserted twice
}

// A missing Ini.dbf is written at save time with every current value, including values that were
// never edited, such as EC1ZA at 40.
TEST_F(AdminSaveTest, MissingIniDbfIsCreatedAtSaveWithTheCurrentValues)
{
    ASSERT_TRUE(admin->Seed().isEmpty());
    admin->Load("ION");
    values.setText("PrimariaLab", "COMUNA NOUA");
    // The table is dropped after the load, so the store still holds the seeded values while the
    // file is gone.
    db->dropTable("Ini");
    ASSERT_FALSE(QFile::exists(iniPath()));
    ASSERT_EQ(save(), AdminSettings::SaveOutcome::Saved);
    db.reset();
    auto ini = iniByOwner();
    EXPECT_EQ(ini["FORM4"]["PrimariaLab"], "COMUNA NOUA");
    EXPECT_EQ(ini["FORM4"]["EC1ZA"], "40");
}

// A write that fails is reported as an error titled "Salvare Constante". The outcome is Failed,
// the progress window is hidden, and nothing is logged.
TEST_F(AdminSaveTest, AFailedWriteIsReportedAndTheWindowStaysOpen)
{
    // Seeding first makes sure Lirma.set exists, so removing it below must succeed.
    ASSERT_TRUE(admin->Seed().isEmpty());
    admin->Load("ION");
    // A folder where the settings file should be: it cannot be written.
    ASSERT_TRUE(QFile::remove(QDir(data).filePath("Lirma.set")));
    ASSERT_TRUE(QDir(data).mkpath("Lirma.set"));
    values.setText("PrimariaLab", "X");
    EXPECT_EQ(save(), AdminSettings::SaveOutcome::Failed);
    const auto messages = scripted.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().title, "Salvare Constante");
    EXPECT_TRUE(messages.back().text.startsWith("\rValorile nu au putut fi memorate!"));
    EXPECT_EQ(messages.back().kind, ui::KindEroare);
    EXPECT_FALSE(scripted.scriptedProgress().isShown());
    EXPECT_TRUE(logged.isEmpty());
}

// Each inflation box can be ticked only when RataInfE is above zero. A refused tick is undone and
// raises one balloon, so three boxes give three problems.
TEST_F(AdminSaveTest, InflationBoxesNeedARateFirst)
{
    admin->Load("ION");
    for (const char* box : {"RataInfPFR", "RataInfPFN", "RataInfPJ"}) {
        values.setText("RataInfE", "0");
        values.setChecked(box, true);
        EXPECT_FALSE(admin->AllowInflationCheck(box));
        EXPECT_FALSE(values.isChecked(box));
        ASSERT_FALSE(scripted.problems().empty());
        EXPECT_EQ(scripted.problems().back().text, "Completati mai intai Rata inflatiei la panoul General!");
        values.setText("RataInfE", "2.5");
        values.setChecked(box, true);
        EXPECT_TRUE(admin->AllowInflationCheck(box));
        EXPECT_TRUE(values.isChecked(box));
    }
    EXPECT_EQ(scripted.problems().size(), 3u);
}

// Importing levels takes values from another folder's INI.DBF using the same owner ranking and
// leaves that folder exactly as it was.
TEST_F(AdminSaveTest, LevelsAreImportedFromAnotherDataFolderWhichStaysUntouched)
{
    const QString other = dir.filePath("An2023");
    ASSERT_TRUE(QDir().mkpath(other));
    const QString otherIni = QDir(other).filePath("INI.DBF");
    ASSERT_TRUE(test::WriteIniWithPythonDbf(otherIni, {
                                                          {"FORM4", "EC1ZA", "45"},
                                                          {"FORM4", "AUTO1", "90"},
                                                          {"FR12", "AUTO1", "100"},
                                                          {"FRCOMB", "g1a", "500"},
                                                          {"FORM4", "AUTO2", "abc"},
                                                          {"FORM4", "VN3", "75"},
                                                          {"FORM4", "TEZ1", "B"},
                                                          {"FORM4", "PrimariaLab", "ALTA COMUNA"},
                                                          {"FORM4", "CotaCRPF", "0.2"},
                                                          {"FORM4", "ERED", "7"},
                                                      }));
    // A SHA-256 of the source file taken now is compared after the import to show it was only
    // read.
    const QByteArray hashBefore = [&] {
        QFile f(otherIni);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }();
    admin->Load("ION");
    // The source's AUTO2 is "abc", which is not a number, so the value typed here must survive the
    // import.
    values.setText("AUTO2", "33"); // not a number there: kept

    // The folder dialog is answered in advance with the other folder.
    scripted.answerFolder(other);
    // Five values are taken: EC1ZA 45; AUTO1 100, because FR12 outranks FORM4's 90; G1A 500, found
    // from the lower-case "g1a"; VN3 75; and ERED 7. TEZ1, PrimariaLab and CotaCRPF keep their
    // current values.
    EXPECT_EQ(admin->ImportLevelsChosen(QString(), dir.filePath("work")), 5);
    ASSERT_FALSE(scripted.messages().empty());
    EXPECT_EQ(scripted.messages().back().title, "Preluare valori");
    EXPECT_EQ(scripted.messages().back().text, admintext::ImportDoneText(5, other));

    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{{"EC1ZA", "45"},
                                                                                      {"AUTO1", "100"},
                                                                                      {"G1A", "500"},
                                                                                      {"VN3", "75"},
                                                                                      {"ERED", "7"},
                                                                                      {"AUTO2", "33"},
                                                                                      {"TEZ1", "A"},
                                                                                      {"PrimariaLab", ""},
                                                                                      {"CotaCRPF", "0.1"}})
        EXPECT_EQ(values.text(name), value) << name;
    // Still read-only: the import needs no unlocking.
    EXPECT_TRUE(values.isReadOnly("EC1ZA"));

    QFile f(otherIni);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), hashBefore);
    // The folder still holds only INI.DBF, so the import left no side files there.
    EXPECT_EQ(QDir(other).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"INI.DBF"});

    ASSERT_EQ(save(), AdminSettings::SaveOutcome::Saved);
    EXPECT_TRUE(logged.contains("Modificare valoare EC1ZA: 40 -> 45"));
    EXPECT_TRUE(logged.contains("Modificare valoare G1A: 0 -> 500"));
    EXPECT_TRUE(logged.contains("Modificare valoare AUTO2: 0 -> 33"));
    // Six entries: the five imported values plus AUTO2, which was typed by hand.
    EXPECT_EQ(logged.size(), 6);
}

// A folder without Ini.dbf gives -1 and one error message. Cancelling the folder dialog also gives
// -1 but shows nothing, and neither changes any value.
TEST_F(AdminSaveTest, ImportFromAFolderWithoutIniDbfOrCancelledChangesNothing)
{
    admin->Load("ION");
    const QString empty = dir.filePath("gol");
    ASSERT_TRUE(QDir().mkpath(empty));
    scripted.answerFolder(empty);
    EXPECT_EQ(admin->ImportLevelsChosen(QString(), dir.filePath("work")), -1);
    ASSERT_EQ(scripted.messages().size(), 1u);
    EXPECT_EQ(scripted.messages()[0].text, "\rIn " + empty + " nu exista Ini.dbf!");
    EXPECT_EQ(scripted.messages()[0].kind, ui::KindEroare);
    // An empty folder answer stands for a cancelled dialog.
    scripted.answerFolder(QString());
    EXPECT_EQ(admin->ImportLevelsChosen(QString(), dir.filePath("work")), -1);
    EXPECT_EQ(scripted.messages().size(), 1u);
    EXPECT_EQ(values.text("EC1ZA"), "40");
}

// Unlocking asks "Deblocare valori" once per page. "NU" keeps the page locked, and "DA" unlocks
// only that page's inputs.
TEST_F(AdminSaveTest, UnlockingAPageAsksFirst)
{
    admin->Load("ION");
    scripted.answerMessage(ui::ReplyNu, "Deblocare valori");
    EXPECT_FALSE(admin->UnlockPage(AdminPage::HeavyVehicles));
    EXPECT_TRUE(values.isReadOnly("G1A"));
    scripted.answerMessage(ui::ReplyDa, "Deblocare valori");
    EXPECT_TRUE(admin->UnlockPage(AdminPage::HeavyVehicles));
    EXPECT_FALSE(values.isReadOnly("G1A"));
    EXPECT_FALSE(values.isReadOnly("G15B"));
    // GC1A belongs to the RoadTrains page, so it stays locked.
    EXPECT_TRUE(values.isReadOnly("GC1A"));
    EXPECT_TRUE(admin->UnlockPage(AdminPage::HeavyVehicles)); // already open: no second question
    // Only two messages were shown, so the call on a page that was already open asked nothing.
    EXPECT_EQ(scripted.messages().size(), 2u);
    EXPECT_EQ(scripted.messages()[0].kind, ui::KindAtentie);
    values.setText("G1A", "1000");
    ASSERT_EQ(save(), AdminSettings::SaveOutcome::Saved);
    EXPECT_EQ(logged, QStringList{"Modificare valoare G1A: 0 -> 1000"});
    // The reload locks the page again but keeps the saved 1000.
    admin->Load("ION");
    EXPECT_TRUE(values.isReadOnly("G1A"));
    EXPECT_EQ(values.text("G1A"), "1000");
}
