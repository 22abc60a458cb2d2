/*
 * Writes the text as UTF-8 between double quotes, without escaping.
 */
#include "support/printers.h"

#include <ostream>

void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
