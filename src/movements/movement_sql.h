#pragma once
// How the movement records write: statements on the program's connection, several of them all
// or nothing, with the database's reason handed back for the window's own message.

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace movements {

db::Connection& connection();

// Sets *error (when given) and gives false.
bool fail(QString* error, const QString& why);

// Runs `body` in a transaction: committed when it succeeds, rolled back otherwise; false with
// the reason in *error (the body's own, else the connection's).
bool in_transaction(QString* error, const std::function<bool()>& body);

// Executes one statement; with `needs_row`, changing no row is a failure too.
bool run(const QString& sql, QString* error, bool needs_row = false);

// Whether a 固定资产 row has that number (one keyed query); nullopt when the query fails, the
// failure having reached the run-time error report.
std::optional<bool> asset_number_exists(const QString& asset_number);

// #y-m-d#.
QString date_literal(const QDate& d);

}  // namespace movements
