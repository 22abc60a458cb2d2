/*
 * Maps a document kind to its window class and runs that window modally, with the wanted number
 * handed over through the window's tag.
 */
#include "consumables/stock_document_opener.h"

#include "consumables/stock_in_window.h"
#include "consumables/stock_issue_window.h"
#include "consumables/stock_loss_window.h"
#include "consumables/stock_surplus_window.h"
#include "platform/ui/windows.h"

namespace {

template <class W>
void open_with_tag(const QString& number, QWidget* parent) {
  // The window lives on the stack for the length of the modal call. The tag must be set before
  // opening, because the document window reads it on its first show to limit its list to that
  // number.
  W w(parent);
  ui::set_tag(&w, number);
  ui::open_modal(&w);
}

}  // namespace

void open_stock_document(int kind, const QString& number, QWidget* parent) {
  switch (kind) {
    case 0: return open_with_tag<StockInWindow>(number, parent);
    case 1: return open_with_tag<StockIssueWindow>(number, parent);
    case 2: return open_with_tag<StockSurplusWindow>(number, parent);
    case 3: return open_with_tag<StockLossWindow>(number, parent);
    default: return;
  }
}
