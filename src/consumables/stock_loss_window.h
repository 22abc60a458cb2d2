#pragma once
// "盘亏登记": the stock documents of kind 盘亏.

#include "consumables/stock_document_window.h"

class StockLossWindow : public StockDocumentWindow {
  Q_OBJECT

 public:
  explicit StockLossWindow(QWidget* parent = nullptr) : StockDocumentWindow(stock::Kind::Loss, parent) {}
};
