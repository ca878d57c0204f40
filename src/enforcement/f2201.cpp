/*
 * Builds the F2201 XML of summons for a period and writes it to a file. F2201Rows selects one
 * entry per CNP and TIP from summons that are not cancelled. F2201Document turns these entries
 * into the XML, with a request id from F2201RequestId and the creation time. WriteF2201 ties these
 * steps together and saves the result through QSaveFile. A failure comes back as an empty path
 * with an optional refusal text.
 */
#include "enforcement/f2201.h"

#include "enforcement/document_values.h"
#include "enforcement/enforcement_texts.h"

#include "core/session.h"
#include "platform/base/dates.h"
#include "platform/storage/qt_values.h"
#include "platform/storage/storage.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace lirma::enforcement {

std::vector<F2201Row> F2201Rows(storage::Database& db, const QDate& from, const QDate& to)
{
    // COALESCE makes a NULL ANULAT count as not cancelled. NR and DINDATA are each the group's
    // maximum, taken separately, and the rows are ordered by that NR. Both date bounds are
    // inclusive.
    const storage::ResultSet rs =
        db.query("SELECT MAX(NR) AS NR, MAX(DINDATA) AS DINDATA, CNP, TIP FROM Somatii "
                 "WHERE COALESCE(ANULAT, '') <> 'DA' AND DINDATA >= ? AND DINDATA <= ? "
                 "GROUP BY CNP, TIP ORDER BY NR",
                 {storage::DateValue(from), storage::DateValue(to)});
    std::vector<F2201Row> out;
    for (const auto& row : rs.rows)
        out.push_back({storage::WholeOf(row[0]), storage::DateOf(row[1]), storage::TextOf(row[2]),
                       storage::TextOf(row[3])});
    return out;
}

int64_t F2201RequestId(const QDateTime& now)
{
    // The year number is subtracted from the day number before the scaling.
    const int64_t days = base::DayNumber(now.date()) - now.date().year();
    // ms × 100 / 864 equals ms × 10,000,000 / 86,400,000. At noon, ms is 43,200,000 and adds
    // 5,000,000; the largest ms adds 9,999,999, so the time part never carries into the day
    // digits.
    const int64_t ms = now.time().msecsSinceStartOfDay();
    // (days + ms / 86,400,000) x 10,000,000, in whole numbers.
    return days * 10000000 + ms * 100 / 864;
}

QByteArray F2201Document(const std::vector<F2201Row>& rows, const QString& cui, const QString& folder,
                         const QDateTime& now)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("F2201"));
    xml.writeAttribute(QStringLiteral("xmlns"), QStringLiteral("mfp:anaf:dgti:primarii:formulare:v1"));
    xml.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    // "file:/" and the folder: a folder already starting with "/" does not get a second one.
    QString where = QDir::fromNativeSeparators(folder);
    // Example: "/srv/x" becomes "srv/x", giving "file:/srv/x/F2201_1.xsd", while "C:/Data" is kept
    // and gives "file:/C:/Data/F2201_1.xsd".
    while (where.startsWith(QLatin1Char('/')))
        where.remove(0, 1);
    xml.writeAttribute(QStringLiteral("xsi:schemaLocation"),
                       QStringLiteral("mfp:anaf:dgti:primarii:formulare:v1 file:/") + where +
                           QStringLiteral("/F2201_1.xsd"));
    xml.writeAttribute(QStringLiteral("Req_id"), QString::number(F2201RequestId(now)));
    xml.writeAttribute(QStringLiteral("Cui_primarie"), cui);
    // The creation time is written to the minute, as twelve digits.
    xml.writeAttribute(QStringLiteral("Data_creare_mesaj"), now.toString(QStringLiteral("yyyyMMddHHmm")));
    // One persoane element per row, in the order of F2201Rows.
    for (const F2201Row& r : rows) {
        xml.writeStartElement(QStringLiteral("persoane"));
        xml.writeAttribute(QStringLiteral("cif"), r.CNP);
        xml.writeAttribute(QStringLiteral("motiv"), QStringLiteral("1"));
        xml.writeAttribute(QStringLiteral("nr_dosar"), QString::number(r.NR));
        xml.writeAttribute(QStringLiteral("data_dosar"), base::FormatDate(r.DINDATA));
        xml.writeAttribute(QStringLiteral("banci"), QStringLiteral("1"));
        xml.writeAttribute(QStringLiteral("venituri_cu_sume"), QStringLiteral("0"));
        // The value is "1" only when the trimmed TIP is exactly "JURIDICA" in capitals; any other
        // value, including lower case, gives "0".
        xml.writeAttribute(QStringLiteral("venituri_fara_sume"),
                           r.TIP.trimmed() == QLatin1String("JURIDICA") ? QStringLiteral("1") : QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("bunuri"), QStringLiteral("1"));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QString WriteF2201(core::Session& session, const QDate& from, const QDate& to, const QString& folder,
                   QString* refusal, const QString& path)
{
    const std::vector<F2201Row> rows = F2201Rows(session.database(), from, to);
    // With no summons in the range nothing is written, and the refusal receives kF2201None.
    if (rows.empty()) {
        if (refusal)
            *refusal = QString::fromUtf8(texts::kF2201None).mid(1);
        return {};
    }
    // With no explicit path, the file is F2201.xml in the chosen folder and the schema location
    // uses that same folder; with an explicit path, its own directory serves for the schema
    // location.
    const QString target = path.isEmpty() ? QDir(folder).filePath(QStringLiteral("F2201.xml")) : path;
    const QString schemaFolder = path.isEmpty() ? folder : QFileInfo(path).absolutePath();
    QSaveFile file(target);
    // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves any
    // earlier file at that path in place; the refusal then names the target.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(F2201Document(rows, DocumentHeader::Of(session).cui, QDir::fromNativeSeparators(schemaFolder),
                                 session.now())) < 0 ||
        !file.commit()) {
        if (refusal)
            *refusal = QStringLiteral("Nu pot scrie fisierul %1!").arg(target);
        return {};
    }
    return target;
}

} // namespace lirma::enforcement
