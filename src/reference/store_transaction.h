#pragma once

#include <QString>
#include <QStringList>

// Runs the statements in one transaction on the program's connection. The first one changes
// the row the others follow; when it matches nothing the row is gone, `missing_row_text` is the
// error and nothing is written. Any other failure rolls back with the database's text.
bool run_row_and_dependents(const QStringList& statements, const QString& missing_row_text,
                            QString* error);
