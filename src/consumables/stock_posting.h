#pragma once
// Posting the stock documents: storing a new one, writing back an edited one, deleting one,
// with the stock and weighted average price of each line's item in 商品. Each runs in one
// transaction on the connection: any failing step rolls everything back and the outcome says
// why; the trace lines are appended to 商品.txt only after the commit.

#include "consumables/stock_document.h"

namespace db {
class Connection;
}

namespace stock {

// A new document (the window's tag "0"): the header into 进销主表, each line into 进销明细, and
// each line's stock statement on its item. Refused with "单号不能为空值" or "没有商品明细".
Outcome save_new_document(db::Connection& connection, const Document& document);

// The shown document (its id) written back: header, stored lines in place, new lines added,
// removed lines deleted, each item's stock corrected by the difference. Refused as a new save;
// fails when the document is gone or the number box no longer holds its number.
Outcome save_edited_document(db::Connection& connection, const Document& document);

// The shown document (its id) deleted with its lines, each stored line (`stored_lines`, the
// lines as they were loaded) reversed on its item. Refused without a message for an empty 单号.
Outcome delete_document(db::Connection& connection, const Document& document,
                        const QList<Line>& stored_lines);

// The operations of the four windows; `document.kind` is set by each.
Outcome save_new_stock_in_document(db::Connection& connection, Document document);
Outcome save_new_requisition_document(db::Connection& connection, Document document);
Outcome save_new_surplus_document(db::Connection& connection, Document document);
Outcome save_new_loss_document(db::Connection& connection, Document document);
Outcome save_edited_stock_in_document(db::Connection& connection, Document document);
Outcome save_edited_requisition_document(db::Connection& connection, Document document);
Outcome save_edited_surplus_document(db::Connection& connection, Document document);
Outcome save_edited_loss_document(db::Connection& connection, Document document);
Outcome delete_stock_in_document(db::Connection& connection, Document document,
                                 const QList<Line>& stored_lines);
Outcome delete_requisition_document(db::Connection& connection, Document document,
                                    const QList<Line>& stored_lines);
Outcome delete_surplus_document(db::Connection& connection, Document document,
                                const QList<Line>& stored_lines);
Outcome delete_loss_document(db::Connection& connection, Document document,
                             const QList<Line>& stored_lines);

// A cell's number: the whole text read as a decimal number, anything else 0.
double cell_number(const QString& cell);
// A cell's number as it enters a statement or a trace text: a plain unsigned decimal as typed
// ("12.50"), any other the number's plain text ("-5", "0" for a text that is no number).
QString cell_operand_text(const QString& cell);

}  // namespace stock
