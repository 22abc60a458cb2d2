#pragma once
// A stock document of the consumables store as its window holds it, and what its postings
// report back. The postings themselves (stock_posting.h) are plain functions over a connection.

#include <QDateTime>
#include <QList>
#include <QString>

namespace stock {

// The 类别 of a document: stock-in, requisition, stocktaking surplus and stocktaking loss.
enum class Kind { In = 0, Issue = 1, Surplus = 2, Loss = 3 };

// Inbound kinds add stock and re-average 均价; outbound kinds take stock and leave 均价 alone.
inline bool is_inbound(Kind kind) { return kind == Kind::In || kind == Kind::Surplus; }

// One row of the detail grid. A row whose 编号 is empty is no line and is passed over.
struct Line {
  qint64 id = 0;     // the 进销明细 row of a stored line; 0 for a line added in the window
  QString code;      // 编号
  QString name;      // 品名
  QString spec;      // 规格
  QString unit;      // 单位
  QString quantity;  // 数量, the cell text as typed
  QString price;     // 单价, the cell text
};

// A stored line taken out by 删行 during an edit: its id and cells as they were then.
struct RemovedLine {
  qint64 id = 0;
  QString code;
  QString quantity;
  QString price;
};

struct Document {
  Kind kind = Kind::In;
  qint64 id = 0;          // the 进销主表 row shown (edits and deletions)
  QString number;         // 单号 as the number box holds it
  QDateTime date;         // only the date is stored
  QString supplier;       // 供货单位 (inbound kinds)
  QString department;     // 领用部门 (outbound kinds)
  QString recipient;      // 领用人 (outbound kinds)
  QString remark;         // 备注
  QString operator_name;  // 操作员
  QList<Line> lines;
  QList<RemovedLine> removed;
};

// One line of the stock trace file, with the item's stock read right after the change.
struct TraceEntry {
  QString module;
  QString operation;
  QString code;
  double stock = 0;
};

struct Outcome {
  enum class Status {
    Done,     // stored (or deleted) and committed
    Refused,  // nothing written; `message` says why ("单号不能为空值", …), empty for no box
    Failed,   // rolled back; `message` is "保存失败！" or "删除失败！", `reason` the cause
  };
  Status status = Status::Refused;
  QString message;
  QString reason;
  qint64 header_id = 0;     // the document's 进销主表 id after a save
  QList<qint64> line_ids;   // after a save, the 进销明细 id of each line, in grid order
  QList<TraceEntry> trace;  // the lines appended to the trace file after the commit

  bool done() const { return status == Status::Done; }
};

}  // namespace stock
