#pragma once
// Texts in test failures print as text, not as dumps of their UTF-16 units. GoogleTest finds
// PrintTo by argument-dependent lookup; every test source sees this declaration (the test build
// includes this header first), and every test executable links its definition.

#include <QString>

#include <iosfwd>

void PrintTo(const QString& text, std::ostream* os);
