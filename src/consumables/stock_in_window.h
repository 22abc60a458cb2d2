#pragma once
// "入库登记": the stock documents of kind 入库.

#include "consumables/stock_document_window.h"

class StockInWindow : public StockDocumentWindow {
  Q_OBJECT

 public:
  explicit StockInWindow(QWidget* parent = nullptr) : StockDocumentWindow(stock::Kind::In, parent) {}
};
