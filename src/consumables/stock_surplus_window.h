#pragma once
// "盘盈登记": the stock documents of kind 盘盈.

#include "consumables/stock_document_window.h"

class StockSurplusWindow : public StockDocumentWindow {
  Q_OBJECT

 public:
  explicit StockSurplusWindow(QWidget* parent = nullptr) : StockDocumentWindow(stock::Kind::Surplus, parent) {}
};
