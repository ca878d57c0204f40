// Form F.2201 for the national tax agency: one "persoane" element per taxpayer code with summons
// (not cancelled) in a period, the highest number and the latest date of each.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

namespace lirma::core {
class Session;
}
namespace lirma::storage {
class Database;
}

namespace lirma::enforcement {

struct F2201Row {
    int64_t NR = 0;
    QDate DINDATA;
    QString CNP;
    QString TIP;
};

// In the order of NR.
std::vector<F2201Row> F2201Rows(storage::Database& db, const QDate& from, const QDate& to);

// "Req_id": the whole part of (the moment as a day number minus the year) x 10,000,000.
int64_t F2201RequestId(const QDateTime& now);

// The document in UTF-8; `folder` goes into the schema location.
QByteArray F2201Document(const std::vector<F2201Row>& rows, const QString& cui, const QString& folder,
                         const QDateTime& now);

// Writes "F2201.xml" into `folder` (or the file `path` when given); the path written, or "" with
// `refusal` set when the period holds no summons or the file cannot be written.
QString WriteF2201(core::Session& session, const QDate& from, const QDate& to, const QString& folder,
                   QString* refusal = nullptr, const QString& path = {});

} // namespace lirma::enforcement
