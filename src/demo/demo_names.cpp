/*
 * Fixed pools of uppercase names, without diacritics, that the demo commune draws from. Each
 * function builds its list once, as a function-local static, on the first call. Every later call
 * returns a reference to that same list, so a caller may keep the reference for the program's
 * whole life and no list is ever rebuilt.
 */
#include "demo/demo_names.h"

namespace lirma::demo {

const QStringList& MaleFirstNames()
{
    // Thirty-two names; C++ runs this initialisation only once, even when the first calls come
    // from several threads at the same time.
    static const QStringList names = {"ION",       "GHEORGHE", "VASILE", "CONSTANTIN", "NICOLAE",  "DUMITRU", "MIHAI",
                                      "ALEXANDRU", "ANDREI",   "ADRIAN", "FLORIN",     "IOAN",     "PETRU",   "STEFAN",
                                      "MARIAN",    "COSTEL",   "VIOREL", "DANIEL",     "CRISTIAN", "GABRIEL", "LIVIU",
                                      "OVIDIU",    "SORIN",    "TUDOR",  "EMIL",       "AUREL",    "GRIGORE", "PAVEL",
                                      "VALENTIN",  "CATALIN",  "RADU",   "LUCIAN"};
    return names;
}

const QStringList& FemaleFirstNames()
{
    // Thirty-two names, as many as the male pool.
    static const QStringList names = {
        "MARIA",    "ELENA",      "IOANA",   "ANA",       "GEORGETA", "VASILICA", "FLORICA",  "MIHAELA",
        "CRISTINA", "ANDREEA",    "DANIELA", "GABRIELA",  "RODICA",   "VIORICA",  "LUMINITA", "CORNELIA",
        "ADRIANA",  "NICOLETA",   "CARMEN",  "SIMONA",    "ALINA",    "LILIANA",  "AURELIA",  "ZOICA",
        "STELUTA",  "PARASCHIVA", "VETA",    "ECATERINA", "DOINA",    "TEODORA",  "OTILIA",   "LENUTA"};
    return names;
}

const QStringList& Surnames()
{
    // Fifty-six surnames; some of them, such as RADU, CONSTANTIN or ANDREI, also appear among the
    // male first names.
    static const QStringList names = {
        "POPESCU",  "IONESCU",  "POPA",       "RADU",     "DUMITRU",  "STAN",     "STOICA",   "GHEORGHE",
        "MATEI",    "CIOBANU",  "CONSTANTIN", "MOCANU",   "SERBAN",   "LUPU",     "DINU",     "NICULAE",
        "MUNTEANU", "OPREA",    "TUDOSE",     "BARBU",    "ENACHE",   "IORDACHE", "TOMA",     "ANDREI",
        "MARIN",    "ZAHARIA",  "NEAGU",      "FLOREA",   "DRAGOMIR", "BALAN",    "COJOCARU", "URSU",
        "VLAD",     "PETRESCU", "ROTARU",     "BOGDAN",   "SIMION",   "CRACIUN",  "MIHAILA",  "MANOLE",
        "SANDU",    "PREDA",    "DOBRE",      "COSTACHE", "OLARU",    "BUZATU",   "CHIRILA",  "PASCU",
        "VOICU",    "TANASE",   "ARDELEANU",  "MOLDOVAN", "CRISAN",   "SZABO",    "NISTOR",   "APOSTOL"};
    return names;
}

const QStringList& VillageNames()
{
    // Ten villages; several firm names below carry one of these names (LUNCA, POIANA, SATU NOU,
    // BRADET, FAGETU).
    static const QStringList names = {"VALEA MARE", "DEALU FRUMOS", "LUNCA",  "PIETROASA", "SATU NOU",
                                      "BRADET",     "POIANA",       "FAGETU", "RUNCU",     "CRANGU"};
    return names;
}

const QStringList& StreetNames()
{
    // Twenty-one streets, some of them two words long, stored without the "str." prefix that the
    // lists add.
    static const QStringList names = {
        "PRINCIPALA",     "BISERICII",   "SCOLII",     "MORII",    "GARII",    "LIVEZII",    "PADURII",
        "PRIMAVERII",     "UNIRII",      "VIILOR",     "FANTANII", "TEILOR",   "SALCAMILOR", "CAMPULUI",
        "MIHAI EMINESCU", "ION CREANGA", "LIBERTATII", "ZORILOR",  "PLOPILOR", "IZVORULUI",  "DEALULUI"};
    return names;
}

const QStringList& FirmNames()
{
    // Fifteen firm names without a legal form; the form comes from FirmForms.
    static const QStringList names = {"AGROFLOR",       "CONSTRUCT MUNTEANU", "LACTATE VALEA",       "TRANS IORDACHE",
                                      "MOARA VECHE",    "AGRICOLA DEALU",     "SILVA FAGETU",        "MOBILA RADU",
                                      "FERMA POPESCU",  "COMPLEX LUNCA",      "AUTO SERVICE ENACHE", "PANIFICATIE STAN",
                                      "APICOLA POIANA", "ZOOTEHNIA SATU NOU", "FORESTIERA BRADET"};
    return names;
}

const QStringList& FirmForms()
{
    // SRL is listed three times, so a uniform pick from the seven entries gives SRL with odds of
    // three in seven and each other form one in seven.
    static const QStringList forms = {"SRL", "SRL", "SRL", "SA", "SNC", "PFA", "II"};
    return forms;
}

} // namespace lirma::demo
