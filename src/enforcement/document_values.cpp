#include "enforcement/document_values.h"

#include "core/admin_fields.h"
#include "core/admin_values.h"
#include "core/session.h"

namespace lirma::enforcement {

DocumentHeader DocumentHeader::Of(core::Session& session)
{
    using namespace core::admin_names;
    const core::AdminValues& a = session.admin();
    auto text = [&](const char* name) { return a.text(QString::fromLatin1(name)).trimmed(); };
    return {text(PrimariaLab), text(LocalitateaLab), text(CUILab),
            text(JudetulLab),  text(PrimarLab),      text(ContabilLab)};
}

} // namespace lirma::enforcement
