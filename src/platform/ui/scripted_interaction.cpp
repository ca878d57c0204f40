/*
 * Stands in for the user in tests. ScriptedInteraction adds a Record for each message, balloon,
 * choice, document and print job, and answers questions from a FIFO queue that the answer* calls
 * fill. take checks the front answer's kind and expected words, and throws through fail on any
 * mismatch. Print jobs are really painted into a page-counting PDF writer, either to a file or to
 * memory, so tests can check page counts. ScriptedProgress wraps the headless progress, counts
 * runs, advancing steps and texts, and can request a stop partway through a run.
 */
#include "platform/ui/scripted_interaction.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace lirma::ui {

void ScriptedProgress::setText(const QString& text)
{
    HeadlessProgress::setText(text);
    texts_ << text;
}

void ScriptedProgress::begin(bool stoppable)
{
    HeadlessProgress::begin(stoppable);
    ++begins_;
    stepsThisRun_ = 0;
}

void ScriptedProgress::Step()
{
    const int before = position();
    HeadlessProgress::Step();
    // A step that leaves the bar where it was is not added to steps_.
    if (position() != before)
        ++steps_;
    ++stepsThisRun_;
    // The stop is pressed only once, and only in a shown, stoppable run; stopAfter_ then goes back
    // to -1. For example, stopAfterSteps(3) stops on the third Step after begin.
    if (stopAfter_ >= 0 && stoppable() && isShown() && stepsThisRun_ >= stopAfter_) {
        requestStop();
        stopAfter_ = -1;
    }
}

void ScriptedProgress::End()
{
    // An End while no progress is shown is not counted.
    if (isShown())
        ++ends_;
    HeadlessProgress::End();
}

namespace {

const char* nameOf(ScriptedInteraction::What what)
{
    using W = ScriptedInteraction::What;
    switch (what) {
    case W::Message:
        return "message";
    case W::Problem:
        return "balloon";
    case W::Folder:
        return "folder choice";
    case W::OpenFile:
        return "file to open";
    case W::SaveFile:
        return "file to save";
    case W::Document:
        return "document";
    case W::Preview:
        return "preview";
    case W::Print:
        return "print";
    }
    return "?";
}

// Counts the pages a job paints.
class CountingPdfWriter : public QPdfWriter {
public:
    using QPdfWriter::QPdfWriter;
    bool newPage() override
    {
        ++pages;
        return QPdfWriter::newPage();
    }
    // The first page exists before any call to newPage, so the count starts at 1.
    int pages = 1;
};

ScriptedInteraction::Record makeRecord(ScriptedInteraction::What what, const QString& title = {},
                                       const QString& text = {})
{
    ScriptedInteraction::Record r;
    r.what = what;
    r.title = title;
    r.text = text;
    return r;
}

} // namespace

ScriptedInteraction& ScriptedInteraction::answerMessage(int reply, const QString& expect)
{
    answers_.push_back({What::Message, reply, {}, false, expect});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::answerFolder(const QString& path, const QString& expect)
{
    answers_.push_back({What::Folder, 0, path, false, expect});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::answerOpenFile(const QString& path, const QString& expect)
{
    answers_.push_back({What::OpenFile, 0, path, false, expect});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::answerSaveFile(const QString& path, const QString& expect)
{
    answers_.push_back({What::SaveFile, 0, path, false, expect});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::answerPrint(bool printed, const QString& expect)
{
    answers_.push_back({What::Print, 0, {}, printed, expect});
    return *this;
}

std::vector<ScriptedInteraction::Record> ScriptedInteraction::recordsOf(What what) const
{
    std::vector<Record> out;
    for (const Record& r : records_)
        if (r.what == what)
            out.push_back(r);
    return out;
}

QStringList ScriptedInteraction::messageTexts() const
{
    QStringList out;
    for (const Record& r : records_)
        if (r.what == What::Message)
            out << r.text;
    return out;
}

void ScriptedInteraction::fail(const QString& why)
{
    failures_ << why;
    std::fprintf(stderr, "ScriptedInteraction: %s\n", qPrintable(why));
    throw UnscriptedQuestion(why.toStdString());
}

ScriptedInteraction::Answer ScriptedInteraction::take(What what, const QString& title, const QString& text)
{
    const QString asked = QString("%1 \"%2\" / \"%3\"").arg(nameOf(what), title, text);
    if (answers_.empty())
        fail("unscripted " + asked);
    Answer a = answers_.front();
    // Answers are used strictly in order, so a folder answer at the front cannot serve a message.
    // Because fail throws before the pop, the answer stays in the queue.
    if (a.what != what)
        fail(QString("scripted a %1 but got %2").arg(nameOf(a.what), asked));
    if (!a.expect.isEmpty() && !title.contains(a.expect) && !text.contains(a.expect))
        fail(QString("scripted a %1 about \"%2\" but got %3").arg(nameOf(what), a.expect, asked));
    answers_.pop_front();
    return a;
}

int ScriptedInteraction::message(const QString& title, const QString& text, int buttons, int kind)
{
    // Bits outside kAllButtons are ignored when deciding whether the message is a question.
    const int shown = buttons & kAllButtons;
    Record r = makeRecord(What::Message, title, text);
    r.buttons = buttons;
    r.kind = kind;
    if (buttonCount(shown) <= 1) {
        // The record is still kept even though no answer is used, so tests can see the message.
        r.reply = shown ? replyOfButton(shown) : ReplyRenunt;
        records_.push_back(r);
        return r.reply;
    }
    // The record is added before take, so it remains when take throws.
    records_.push_back(r);
    const Answer a = take(What::Message, title, text);
    // ReplyRenunt is accepted whatever buttons are shown; any other reply must match a shown
    // button. For example, ReplyNu fails when only BtnDa and BtnOk are shown.
    const bool possible = a.reply == ReplyRenunt || ((shown & BtnDa) && a.reply == ReplyDa) ||
                          ((shown & BtnNu) && a.reply == ReplyNu) || ((shown & BtnOk) && a.reply == ReplyOk);
    if (!possible)
        fail(QString("scripted reply %1 is not a button of \"%2\" (mask %3)").arg(a.reply).arg(title).arg(buttons));
    records_.back().reply = a.reply;
    return a.reply;
}

void ScriptedInteraction::problem(const QString& message, QWidget* control)
{
    Record r = makeRecord(What::Problem, {}, message);
    r.control = control;
    if (control)
        r.controlName = control->objectName();
    records_.push_back(r);
}

QString ScriptedInteraction::choose(What what, const QString& caption, const QString& start)
{
    records_.push_back(makeRecord(what, caption, start));
    const Answer a = take(what, caption, start);
    // records_.back() is the record added above, because take adds none.
    records_.back().path = a.path;
    return a.path;
}

QString ScriptedInteraction::chooseFolder(const QString& caption, const QString& startFolder)
{
    return choose(What::Folder, caption, startFolder);
}

QString ScriptedInteraction::chooseOpenFile(const QString& caption, const QString& startFolder, const QString&)
{
    return choose(What::OpenFile, caption, startFolder);
}

QString ScriptedInteraction::chooseSaveFile(const QString& caption, const QString& startPath, const QString&)
{
    return choose(What::SaveFile, caption, startPath);
}

bool ScriptedInteraction::openDocument(const QString& path)
{
    Record r = makeRecord(What::Document);
    r.path = path;
    r.accepted = openDocumentResult_;
    records_.push_back(r);
    return openDocumentResult_;
}

int ScriptedInteraction::paint(const PrintJob& job, Record& record)
{
    if (!job.paint)
        return 0;
    // memory is declared before writer, so the writer is destroyed first and finishes writing
    // while its buffer still exists.
    QBuffer memory;
    std::unique_ptr<CountingPdfWriter> writer;
    if (!printFolder_.isEmpty()) {
        // Files are numbered by printed_, which counts only jobs kept in a folder: job1.pdf,
        // job2.pdf and so on.
        record.path = QDir(printFolder_).filePath(QString("job%1.pdf").arg(++printed_));
        writer = std::make_unique<CountingPdfWriter>(record.path);
    } else {
        memory.open(QIODevice::WriteOnly);
        writer = std::make_unique<CountingPdfWriter>(&memory);
    }
    writer->setTitle(job.title);
    if (job.layout.isValid())
        writer->setPageLayout(job.layout);
    const bool ok = job.paint(*writer);
    // A paint that reports failure gives 0 pages, which makes the print or preview not accepted.
    return ok ? writer->pages : 0;
}

bool ScriptedInteraction::preview(const PrintJob& job)
{
    records_.push_back(makeRecord(What::Preview, job.title));
    // A preview uses the answer scripted by answerPrint, so the Answer kind is Print even though
    // the record says Preview.
    const Answer a = take(What::Print, job.title, {});
    Record& r = records_.back();
    // The job is painted whatever the answer, so a declined preview still records its page count.
    r.pages = paint(job, r);
    r.accepted = a.printed && r.pages > 0;
    return r.accepted;
}

bool ScriptedInteraction::print(const PrintJob& job, bool choosePrinter)
{
    records_.push_back(makeRecord(What::Print, job.title));
    // Without a printer choice, no answer is used and the job counts as printed.
    const bool printed = choosePrinter ? take(What::Print, job.title, {}).printed : true;
    Record& r = records_.back();
    if (printed)
        r.pages = paint(job, r);
    // For example, an answered print whose job has no paint function records 0 pages and returns
    // false.
    r.accepted = printed && r.pages > 0;
    return r.accepted;
}

} // namespace lirma::ui
