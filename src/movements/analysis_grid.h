#pragma once
// Display formats of the analysis grids: a column shows its numbers through a format pattern
// while the cell keeps the text written into it, which is what prints and sums read.

#include <QString>

class QTableWidget;

// The text as the column shows it: "#,###.##" groups thousands and shows at most two decimals
// (1234567.5 -> "1,234,567.5"); a pattern with "%" shows the value times 100 ("%##.##":
// 0.3333 -> "%33.33"). A text that is no number shows as it is.
QString formatted_cell_text(const QString& text, const QString& pattern);

// Shows the column's cells through the pattern; "" shows them as they are.
void set_column_display_format(QTableWidget* grid, int column, const QString& pattern);
