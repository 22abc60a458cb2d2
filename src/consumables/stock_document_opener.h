#pragma once
// Opens the document window of a kind (0 入库, 1 领用, 2 盘盈, 3 盘亏) on the documents of one
// 单号, modally, as the queries and statistics open the document of a row. Another kind opens
// nothing.

#include <QString>

class QWidget;

void open_stock_document(int kind, const QString& number, QWidget* parent);
