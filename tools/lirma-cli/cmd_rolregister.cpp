// rolregister: the ROL register of a village and range of role numbers, as PDF (one taxpayer per
// page) or as a workbook (pages one under another).
#include "commands.h"
#include "painting.h"

#include "core/session.h"
#include "db/settings.h"
#include "registers/register_texts.h"
#include "registers/rol_register.h"

#include <QString>

#include <iostream>
#include <stdexcept>

namespace {

using namespace lirma;

// Parses one role bound and refuses anything that is not a whole number of zero or more, for
// example "-1" or "7b". The option name goes into the message.
int64_t wholeArgument(const std::string& name, const QString& value)
{
    const std::optional<int64_t> n = db::parseWhole(value);
    if (!n || *n < 0)
        throw std::runtime_error("rolregister: " + name + " must be a whole number");
    return *n;
}

// Selects the taxpayers of the range and writes either the PDF or the workbook, never both. It
// then prints how many taxpayers were written as "ROL", a tab, and the count.
int runRolRegister(cli::Context& ctx, const std::vector<std::string>& args)
{
    reg::TaxpayerRange range;
    QString pdf, xlsx;
    bool haveFrom = false, haveTo = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Every option takes a value, so a trailing option with nothing after it is refused.
        if (i + 1 >= args.size())
            throw std::runtime_error("rolregister: " + a + " needs a value");
        const QString value = QString::fromStdString(args[++i]);
        if (a == "--village")
            range.village = value;
        else if (a == "--type")
            range.personType = value.toUpper();
        else if (a == "--from") {
            range.from = wholeArgument(a, value);
            haveFrom = true;
        } else if (a == "--to") {
            range.to = wholeArgument(a, value);
            haveTo = true;
        } else if (a == "--pdf")
            pdf = value;
        else if (a == "--xlsx")
            xlsx = value;
        else
            throw std::runtime_error("rolregister: unknown argument " + a);
    }
    // Exactly one output is allowed. Giving both `--pdf` and `--xlsx`, or neither, is refused.
    if (pdf.isEmpty() == xlsx.isEmpty())
        throw std::runtime_error("rolregister: give either --pdf FILE or --xlsx FILE");
    if (haveFrom != haveTo)
        throw std::runtime_error("rolregister: --from and --to go together");
    // The type was upper-cased when it was read. When no type is given, no check is made and the
    // empty type goes into the range.
    if (!range.personType.isEmpty() && range.personType != "FIZICA" && range.personType != "JURIDICA")
        throw std::runtime_error("rolregister: --type is FIZICA or JURIDICA");

    core::Session& session = ctx.session();
    std::vector<reg::Taxpayer> taxpayers = reg::SelectTaxpayers(session.database(), range);
    if (taxpayers.empty())
        throw std::runtime_error("rolregister: " + registers::text::NothingChosen().toStdString());
    // The count is taken before `taxpayers` is moved into the PDF job, because after the move the
    // vector can no longer be relied on for its size.
    const size_t count = taxpayers.size();
    if (!pdf.isEmpty()) {
        // The painting environment is held only while the PDF is written.
        const auto gui = cli::GuiForPainting();
        if (!registers::RolRegisterJob(session.database(), std::move(taxpayers), session.fiscalYear(), session.today())
                 .writePdf(pdf))
            throw std::runtime_error("rolregister: cannot write " + pdf.toStdString());
    } else {
        QString error;
        // The workbook receives the taxpayers by reference, since they were not moved in this
        // branch. The empty braces pass a default value for that argument.
        if (!registers::WriteRolRegisterWorkbook(session.database(), taxpayers, session.fiscalYear(), session.today(),
                                                 xlsx, {}, &error))
            throw std::runtime_error("rolregister: " + error.toStdString());
    }
    std::cout << "ROL\t" << count << "\n";
    return 0;
}

cli::Registrar rolRegisterCommand({"rolregister", true, runRolRegister,
                                   "[--village V] [--type FIZICA|JURIDICA] [--from ROL --to ROL] (--pdf FILE | "
                                   "--xlsx FILE)",
                                   "the ROL register: one page per taxpayer as PDF, or every page in one workbook"});

} // namespace
