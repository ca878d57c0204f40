// The texts of the fiscal certificate: dialog, property list, sentences and messages, each once.
#pragma once

#include <QString>
#include <QStringList>

namespace lirma::certificates::text {

// --- the collections window's button and the dialog TCFiscDet ---
inline QString CertificateButton() { return QStringLiteral("Certificat Fiscal"); }
inline QString DialogCaption() { return QStringLiteral("Certificat Fiscal Persoana Fizica"); }
inline QString DialogHeading() { return QStringLiteral("Date suplimentare"); }
inline QString AllProperties() { return QStringLiteral(" * toate proprietatile *"); }
inline QStringList IdentityCards() { return {QStringLiteral("C.I."), QStringLiteral("B.I.")}; }
inline QString FromAgriculturalRegister()
{
    return QStringLiteral("Suprafetele se preiau din Registrul Agricol 2020 - 2024");
}
inline QString PurposesFile() { return QStringLiteral("CFServeste.txt"); }

// --- sentences ---
inline QString NoLand() { return QStringLiteral("Nu detine terenuri."); }
inline QString NoBuildings() { return QStringLiteral("0 mp construiti"); }
inline QString NoUnregistered() { return QStringLiteral(" nu detine;"); }
inline QString LandInOwnership() { return QStringLiteral("Terenuri in proprietate"); }
inline QStringList InsideCategories()
{
    return {QStringLiteral("teren arabil"), QStringLiteral("pasune"),     QStringLiteral("faneata"),
            QStringLiteral("vie"),          QStringLiteral("livada"),     QStringLiteral("neproductiv"),
            QStringLiteral("padure"),       QStringLiteral("teren cu ape")};
}
inline QStringList OutsideCategories()
{
    return {QStringLiteral("teren arabil"),
            QStringLiteral("pasuni-fanete"),
            QStringLiteral("vie pe rod"),
            QStringLiteral("vie pana la intrare pe rod"),
            QStringLiteral("livada pe rod"),
            QStringLiteral("livada pana la intrare pe rod"),
            QStringLiteral("padure"),
            QStringLiteral("teren de constructii"),
            QStringLiteral("teren neproductiv"),
            QStringLiteral("teren cu apa fara amenajari"),
            QStringLiteral("teren cu amenajari piscicole")};
}
inline QStringList Destinations()
{
    return {QStringLiteral(" cu destinatia cladire de locuit"), QStringLiteral(" cu destinatia cladire-anexa"),
            QStringLiteral(" cu destinatia mansarda/subsol locuit"),
            QStringLiteral(" cu destinatia mansarda/subsol nelocuit")};
}
inline QString SolidMaterial()
{
    return QStringLiteral("beton, caramida arsa sau orice material rezultat prin tratament termic/chimic");
}
inline QString OtherMaterial()
{
    return QStringLiteral("lemn, piatra naturala, valatuci, caramida nearsa sau orice material netratat termic/chimic");
}
// The parcel table of the agricultural register.
inline QStringList ParcelHeader()
{
    return {QStringLiteral("Denumire tarla"),  QStringLiteral("Tarla numar"), QStringLiteral("Parcela numar"),
            QStringLiteral("Numar cadastral"), QStringLiteral("Bloc fizic"),  QStringLiteral("Categoria"),
            QStringLiteral("Suprafata (ha)"),  QStringLiteral("Incadrare")};
}
inline QStringList ParcelCategories()
{
    return {QStringLiteral("arabil"), QStringLiteral("pasuni"),  QStringLiteral("fanete"),
            QStringLiteral("vii"),    QStringLiteral("livezi"),  QStringLiteral("gradini"),
            QStringLiteral("paduri"), QStringLiteral("drumuri"), QStringLiteral("constructii"),
            QStringLiteral("neproductiv"), QStringLiteral("ape")};
}

// --- messages ---
inline QString MessageTitle() { return QStringLiteral("Certificat Fiscal"); }
inline QString MissingTemplate(const QString& file)
{
    return QStringLiteral("\rFisierul \\DATA\\") + file + QStringLiteral(" nu exista!\rActualizati programul!");
}
inline QString MissingAgriculturalRegister(const QString& folder)
{
    return QStringLiteral("\rNu gasesc tabelele Registrului Agricol in ") + folder +
           QStringLiteral("!\rCertificatul nu a fost emis.");
}
inline QString PurposesNotSaved(const QString& why)
{
    return QStringLiteral("\rLista \"Prezentul serveste la\" nu a putut fi salvata: ") + why;
}

} // namespace lirma::certificates::text
