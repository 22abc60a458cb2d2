#pragma once
// "领用登记": the stock documents of kind 领用.

#include "consumables/stock_document_window.h"

class StockIssueWindow : public StockDocumentWindow {
  Q_OBJECT

 public:
  explicit StockIssueWindow(QWidget* parent = nullptr) : StockDocumentWindow(stock::Kind::Issue, parent) {}
};
