// A program folder with one taxpayer whose year has every kind of line of the ROL page: opening
// balances with penalties, assessed debts of two yearly groups, an exemption of a group without
// debt, a levy with arrears and a reduction, debits, receipts with a discount and a cancelled one.
#pragma once

#include "assessment/debt_rows.h"
#include "collections/receipt_rows.h"

#include "support/program_folder.h"

#include <QDate>
#include <QString>

namespace lirma::test {

class RolFixture : public ProgramFolderFixture {
protected:
    // Everything the worked taxpayer and its expected pages hold is dated in this year, including
    // the "Debit 2024" and "ANUL : 2024" texts the page tests compare against.
    static constexpr int kYear = 2024;

    // Only the role, village, NOTAX and person type vary; the name, CNP, street and number are
    // fixed, so every page header built from this row shows the same contributor and address.
    void AddTaxpayer(int64_t idgos, const QString& rol, const QString& village, const QString& notax = {},
                     const QString& tip = QStringLiteral("FIZICA"))
    {
        db->exec("INSERT INTO Gospodar (IDGOS, SATUL, ROL, NUMEP, CNP, STRADA, ADRESA, TIP, NOTAX) VALUES (?, ?, ?, ?, "
                 "?, ?, ?, ?, ?)",
                 {idgos, village.toStdString(), rol.toStdString(), "POPESCU ION", "1800101123456", "Morii", "12",
                  tip.toStdString(), notax.toStdString()});
    }

    // Arguments are positional and all of type int64_t, so a swap compiles silently; the worked
    // taxpayer's building row (datori 100, majori 12) becomes the page's opening line with debit
    // 100 and 12 in MAJOR.
    void AddSoldCalc(int64_t idgos, const char* grupa, int64_t suma, int64_t rest, int64_t datori, int64_t dator,
                     int64_t depozi, int64_t depoz, int64_t majori)
    {
        assessment::SoldCalcRow s;
        s.IDRES = ++id_;
        s.IDGOS = idgos;
        s.GRUPA = grupa;
        s.SUMA = suma;
        s.REST = rest;
        s.DATORI = datori;
        s.DATOR = dator;
        s.DEPOZI = depozi;
        s.DEPOZ = depoz;
        s.MAJORI = majori;
        s.TIP = "A";
        db->exec(assessment::InsertSoldCalcSql(), assessment::SoldCalcValues(s));
    }

    // CANT is parsed from text and the result dereferenced, so cant must be a valid decimal; its
    // default is "0" for rows without a quantity.
    void AddDatorii(int64_t idgos, const char* grupa, const QDate& date, int64_t nr, const char* docjus, int64_t suma2,
                    int64_t suma, int64_t reduc = 0, int64_t restini = 0, int64_t rest = 0, const char* denum = "",
                    const char* cant = "0", const char* um = "")
    {
        assessment::DatoriiRow d;
        d.IDDAT = ++id_;
        d.IDGOS = idgos;
        d.DINDATA = date;
        d.GRUPA = grupa;
        d.DENUM = denum;
        d.DOCJUS = docjus;
        d.NR = nr;
        d.SUMA2 = suma2;
        d.SUMA = suma;
        d.REDUC = reduc;
        d.RESTINI = restini;
        d.REST = rest;
        d.UM = um;
        d.CANT = *base::Decimal::parse(std::string_view(cant));
        d.TIP = "A";
        db->exec(assessment::InsertDatoriiSql(), assessment::DatoriiValues(d));
    }

    // The document text and category are fixed; sumaini is what the page shows as the debit (150
    // for fines) while sumac is what is still due on it (50), which the balance test adds up as
    // owed.
    void AddDebit(int64_t idgos, const char* grupa, int64_t nr, const QDate& date, int64_t sumaini, int64_t sumac)
    {
        assessment::DebitRow d;
        d.IDDEB = ++id_;
        d.IDGOS = idgos;
        d.GRUPA = grupa;
        d.DOCJUS = "Decizie";
        d.NR = nr;
        d.CATEG = "Taxa";
        d.DINDATA = date;
        d.SUMAINI = sumaini;
        d.SUMAC = sumac;
        db->exec(assessment::InsertDebitSql(), assessment::DebitValues(d));
    }

    // Columns go in ScVeteraniRow order; in the worked taxpayer 50 on SCCLAD and 20 on SCAUTO
    // become the "B.S. vet." lines of -50 on buildings and -20 on transport.
    void AddExemptions(int64_t idgos, int64_t scclad, int64_t sccc, int64_t scti, int64_t scauto, int64_t scte)
    {
        db->exec(
            "INSERT INTO ScVeterani (IDSCUT, IDGOS, SCCLAD, SCCC, SCTI, SCAUTO, SCTE) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {++id_, idgos, scclad, sccc, scti, scauto, scte});
    }

    struct Receipt {
        int64_t idchit;
        const char* tip;
        int64_t nr;
        QDate date;
        const char* grupa;
        int64_t restanta, majorest, depozit, curent, major, reducere;
    };
    // Unlike the other helpers, the receipt keeps the caller's idchit and also uses it as IDANUL,
    // so receipt ids do not come from id_.
    void AddReceipt(int64_t idgos, const Receipt& r)
    {
        collections::StoredReceiptRow c;
        c.IDCHIT = r.idchit;
        c.IDGOS = idgos;
        c.IDANUL = r.idchit;
        c.SERIA = "AB";
        c.NR = r.nr;
        c.DATAI = r.date;
        c.GRUPA = r.grupa;
        c.TIP = r.tip;
        c.RESTANTA = r.restanta;
        c.MAJOREST = r.majorest;
        c.DEPOZIT = r.depozit;
        c.CURENT = r.curent;
        c.MAJOR = r.major;
        c.REDUCERE = r.reducere;
        // The total subtracts the discount: receipt 1 of the worked taxpayer totals 100 + 12 + 0 +
        // 120 + 0 - 12 = 220.
        c.TOTAL = r.restanta + r.majorest + r.depozit + r.curent + r.major - r.reducere;
        db->exec(collections::InsertReceiptSql(), collections::ReceiptValues(c));
    }

    // The taxpayer of the worked page (see rol_page_test.cpp).
    void AddWorkedTaxpayer(int64_t idgos, const QString& notax = {})
    {
        const QDate jan1(kYear, 1, 1);
        AddTaxpayer(idgos, "12", "VALENI", notax);
        // Yields the building group's opening line: debit 100 and MAJOR 12.
        AddSoldCalc(idgos, "Impozit pe cladiri", 240, 120, 100, 0, 0, 0, 12);
        // The credit of 30 becomes the land group's opening line of -30.
        AddSoldCalc(idgos, "Impozit pe teren intravilan", 60, 60, 0, 0, 30, 30, 0);
        AddExemptions(idgos, 50, 0, 0, 20, 0);
        // The 200 assessed here plus the 50 exempted is the "Debit 2024" line of 250.
        AddDatorii(idgos, "Impozit pe cladiri", jan1, 0, "", 200, 80, 0, 0, 0, "Cladire locuinta", "80", "mp");
        AddDatorii(idgos, "Impozit pe cladiri", QDate(kYear, 2, 15), 0, "Decizie 5", 40, 40);
        AddDatorii(idgos, "Impozit pe teren intravilan", jan1, 0, "", 60, 60, 0, 0, 0, "Teren arabil", "0.25", "ha");
        // Produces a 35 opening from RESTINI, the "BD 7" line of 120 and the "BS 7" reduction of
        // -10.
        AddDatorii(idgos, "Salubritate", jan1, 7, "", 120, 10, 10, 35, 0);
        AddDebit(idgos, "Impozit pe cladiri", 3, QDate(kYear, 3, 10), 25, 25);
        AddDebit(idgos, "Amenzi", 9, QDate(kYear, 4, 20), 150, 50);
        AddReceipt(idgos, {1, "C", 501, QDate(kYear, 3, 15), "Impozit pe cladiri", 100, 12, 0, 120, 0, 12});
        AddReceipt(idgos, {2, "C", 501, QDate(kYear, 3, 15), "Salubritate", 35, 0, 0, 110, 0, 0});
        // Every amount is zero, which the page treats as cancelled, so no line for receipt 502
        // appears.
        AddReceipt(idgos, {3, "C", 502, QDate(kYear, 3, 16), "Impozit pe teren intravilan", 0, 0, 0, 0, 0, 0});
        AddReceipt(idgos, {4, "O", 77, QDate(kYear, 5, 20), "Amenzi", 0, 0, 0, 100, 0, 0});
    }

private:
    // A single counter is shared by the SoldCalc, Datorii, Debit and exemption helpers, so their
    // ids never collide within one test.
    int64_t id_ = 100;
};

} // namespace lirma::test
