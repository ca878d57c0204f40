// declarations: the tax declarations of one taxpayer or of a village, written as PDF.
#include "commands.h"

#include "certificates/declarations.h"
#include "certificates/document_output.h"
#include "core/session.h"
#include "db/settings.h"
#include "register/taxpayer_row.h"

#include <QString>

#include <iostream>
#include <optional>
#include <stdexcept>

namespace {

using namespace lirma;

// Takes exactly one of --idgos or --village, plus a required --pdf. For a taxpayer, it reads the
// taxpayer to confirm it exists and to pick its person type; for a village, only the village name
// is passed on. MakeDeclarations builds the document, which is saved as PDF, and the number of
// statements is printed.
int runDeclarations(cli::Context& ctx, const std::vector<std::string>& args)
{
    std::optional<int64_t> idgos;
    std::optional<QString> village;
    QString pdf;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size())
            throw std::runtime_error("declarations: " + a + " needs a value");
        const QString value = QString::fromStdString(args[++i]);
        if (a == "--idgos") {
            idgos = db::parseWhole(value);
            if (!idgos)
                throw std::runtime_error("declarations: --idgos must be a whole number");
        } else if (a == "--village") {
            village = value;
        } else if (a == "--pdf") {
            pdf = value;
        } else {
            throw std::runtime_error("declarations: unknown argument " + a);
        }
    }
    // Equal has_value results mean both were given or neither was. For example, "--idgos 5
    // --village X" gives true == true and is refused, just like no selector at all.
    if (idgos.has_value() == village.has_value())
        throw std::runtime_error("declarations: give either --idgos N or --village V");
    if (pdf.isEmpty())
        throw std::runtime_error("declarations: --pdf FILE is required");

    core::Session& session = ctx.session();
    certificates::DeclarationSelection s;
    if (idgos) {
        const auto t = reg::ReadTaxpayer(session.database(), *idgos);
        if (!t)
            throw std::runtime_error("declarations: no taxpayer with IDGOS " + std::to_string(*idgos));
        s.idgos = *idgos;
        // Any tip other than exactly "FIZICA", including an empty one, is sent as "JURIDICA".
        s.personType = t->tip == QLatin1String("FIZICA") ? t->tip : QStringLiteral("JURIDICA");
    } else {
        // A village selection sets no person type here.
        s.village = *village;
    }
    const auto made = certificates::MakeDeclarations(session, s);
    // An empty result from MakeDeclarations is treated as a failure, and no file is written.
    if (!made)
        throw std::runtime_error("declarations: nothing was made");
    QString why;
    if (!certificates::SaveDocumentAsPdf(made->document, pdf, &why))
        throw std::runtime_error("declarations: the PDF was not written: " + why.toStdString());
    // Prints the count of statements placed in the document.
    std::cout << "DECLARATII\t" << made->statements << "\n";
    return 0;
}

cli::Registrar declarationsCommand({"declarations", true, runDeclarations,
                                    "(--idgos N | --village V) --pdf FILE",
                                    "the tax declarations of a taxpayer, or of a village's natural persons"});

} // namespace
