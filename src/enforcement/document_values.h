// The administration's values printed on every enforcement document.
#pragma once

#include <QString>

namespace lirma::core {
class Session;
}

namespace lirma::enforcement {

struct DocumentHeader {
    QString uat;        // "U.A.T."
    QString locality;   // "Localitatea"
    QString cui;        // "C.U.I."
    QString county;     // "Judetul"
    QString mayor;      // "Primar"
    QString accountant; // "Contabil"

    static DocumentHeader Of(core::Session& session);
};

} // namespace lirma::enforcement
