/*
 * Splits one asset into several new ones. The first show loads the source asset, whose number is
 * in the window's tag, into the panel; generating copies the panel into one grid row per piece;
 * saving reads the grid back, checks it and inserts all pieces in one transaction. The source is
 * deleted only afterwards, and only if the user agrees. Grid columns, headers and generated values
 * share the index order of Column.
 */
#include "register/asset_split_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "register/asset_deletion.h"

namespace {

using W = AssetSplitWindow;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// Indexed by Column, with a blank heading for column 0. read_row also takes the column names in
// its messages from here.
const char* const kHeaders[W::kColumnCount] = {
    "",         "资产编号", "资产名称", "规格型号", "资产类别", "生产厂家", "出厂日期",
    "资产来源", "使用部门", "使用情况", "存放地点", "入帐日期", "使用人员", "使用年限",
    "净残值率", "计量单位", "数量",     "单价",     "资产总价", "备注",
};
// Starts at 1 because column 0 holds no data. A new column has to go in at the same place here, in
// kHeaders and in the values array of generate_split_rows.
enum Column {
  kNumber = 1, kName, kModel, kCategory, kMaker, kMade, kSource, kDepartment, kState,
  kLocation, kEntered, kCustodian, kLife, kResidual, kUnit, kQuantity, kPrice, kTotal, kRemark,
};

const char kFailure[] = "保存拆分结果失败!请检查系统内是否有重复的资产编号!";

// The panel's dates may be empty: the lowest date stands for none.
const QDate kNoDate(1753, 1, 1);

// Qt shows the special text in place of the minimum date, so a box set to kNoDate looks blank
// although QDateEdit always holds a date.
QDateEdit* make_date_box(QWidget* parent, const char* name) {
  auto* box = ui::make<QDateEdit>(parent, name);
  box->setCalendarPopup(true);
  box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  box->setMinimumDate(kNoDate);
  box->setSpecialValueText(QStringLiteral(" "));
  box->setDate(QDate::currentDate());
  return box;
}

QDate date_of(const QWidget* w, const char* name) {
  const QDate d = ui::control<QDateEdit>(w, name)->date();
  return d == kNoDate ? QDate() : d;
}

void set_date(QWidget* w, const char* name, const QDateTime& value) {
  ui::control<QDateEdit>(w, name)->setDate(value.isValid() ? value.date() : kNoDate);
}

QString text_of(const QWidget* w, const char* name) {
  if (auto* edit = ui::control<QLineEdit>(w, name)) return edit->text();
  if (auto* combo = ui::control<QComboBox>(w, name)) return combo->currentText();
  return QString();
}

// setEditText puts the text into an editable combo even if no list item matches it, which the
// combos here need because they are created without items.
void set_text(QWidget* w, const char* name, const QString& text) {
  if (auto* edit = ui::control<QLineEdit>(w, name)) edit->setText(text);
  if (auto* combo = ui::control<QComboBox>(w, name)) combo->setEditText(text);
}

void inform(QWidget* parent, const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"),
                  parent);
}

// An empty date becomes the bare word Null. In quotes or between # signs it would no longer be
// SQL's null value.
QString date_literal(const QDate& d) {
  return d.isValid() ? QStringLiteral("#") + format_date_ymd(d) + QStringLiteral("#")
                     : QStringLiteral("Null");
}

// One new asset as read from its grid row.
struct SplitRow {
  QStringList texts;  // quoted literals in the order of the insert's columns
  QString number;
};

}  // namespace

AssetSplitWindow::AssetSplitWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产拆分"));
  setFixedSize(990, 660);
  auto* registered = new QLabel(QStringLiteral("登记日期"), this);
  registered->setGeometry(12, 10, 60, 24);
  make_date_box(this, kRegisterDateBox)->setGeometry(74, 10, 120, 24);
  auto* registrar = new QLabel(QStringLiteral("登记人员"), this);
  registrar->setGeometry(210, 10, 60, 24);
  ui::make<QLineEdit>(this, kRegistrarBox)->setGeometry(272, 10, 120, 24);
  auto* warning = ui::make<QLabel>(this, kWarningLabel,
                                   QStringLiteral("警告：拆分资产后，原编号资产将被删除！"));
  warning->setGeometry(420, 10, 520, 24);
  warning->setStyleSheet(QStringLiteral("color: red;"));

  auto* group = ui::make<QGroupBox>(this, kSourceGroup, QStringLiteral("被拆分资产档案信息"));
  group->setGeometry(8, 40, 974, 186);
  // The kind letter picks the control created in the loop below; the position in the table decides
  // where it is placed.
  const struct {
    const char* caption;
    const char* name;
    char kind;  // e edit, c combo, d date
  } fields[] = {
      {"资产编号", kNumberBox, 'e'},   {"资产名称", kNameBox, 'e'},
      {"规格型号", kModelBox, 'e'},    {"资产类别", kCategoryBox, 'c'},
      {"生产厂家", kMakerBox, 'e'},    {"出厂日期", kMadeDateBox, 'd'},
      {"资产来源", kSourceCombo, 'c'}, {"使用部门", kDepartmentBox, 'c'},
      {"使用情况", kStateCombo, 'c'},  {"存放地点", kLocationBox, 'c'},
      {"入帐日期", kEntryDateBox, 'd'}, {"使用人员", kCustodianCombo, 'c'},
      {"预计使用年限", kLifeBox, 'e'}, {"净残值率", kResidualBox, 'e'},
      {"计量单位", kUnitCombo, 'c'},   {"数量", kQuantityBox, 'e'},
      {"单价", kPriceBox, 'e'},        {"资产总价", kTotalBox, 'e'},
      {"备注", kRemarkBox, 'e'},
  };
  for (int i = 0; i < 19; ++i) {
    const int left = 10 + 240 * (i % 4);
    const int top = 24 + 31 * (i / 4);
    auto* label = new QLabel(u8(fields[i].caption), group);
    label->setGeometry(left, top, 80, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QWidget* field = nullptr;
    if (fields[i].kind == 'e') {
      field = ui::make<QLineEdit>(group, fields[i].name);
    } else if (fields[i].kind == 'c') {
      auto* combo = ui::make<QComboBox>(group, fields[i].name);
      // Editable and without items: the combo serves as a text field that set_text fills from the
      // asset.
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      field = combo;
    } else {
      field = make_date_box(group, fields[i].name);
    }
    field->setGeometry(left + 84, top, 140, 24);
  }

  auto* hint = ui::make<QLabel>(
      this, kHintLabel,
      QStringLiteral("提示：生成预拆分档案后，资产数量、资产单价、资产总价需要手工进行设置。"));
  hint->setGeometry(12, 234, 560, 24);
  auto* count_label = new QLabel(QStringLiteral("拆分数量"), this);
  count_label->setGeometry(600, 234, 60, 24);
  auto* count = ui::make<QComboBox>(this, kCountCombo);
  count->setEditable(true);
  count->setInsertPolicy(QComboBox::NoInsert);
  // The list offers 1 to 20 as a convenience; other counts can be typed, and generate_split_rows
  // checks them against kMaxPieces.
  for (int i = 1; i <= 20; ++i) count->addItem(QString::number(i));
  count->setGeometry(662, 234, 70, 24);

  grid_ = ui::make<QTableWidget>(this, kGrid);
  grid_->setGeometry(8, 266, 974, 340);
  grid_->setColumnCount(kColumnCount);
  QStringList headers;
  for (const char* h : kHeaders) headers << u8(h);
  grid_->setHorizontalHeaderLabels(headers);
  grid_->verticalHeader()->hide();
  grid_->setColumnWidth(0, 20);

  const struct {
    const char* name;
    const char* caption;
    void (AssetSplitWindow::*run)();
    int left;
    int width;
  } buttons[] = {
      {kGenerateButton, "生成预拆分资产档案", &AssetSplitWindow::generate_split_rows, 560, 160},
      {kSaveButton, "保存拆分结果", &AssetSplitWindow::save_split_rows, 728, 120},
      {kLeaveButton, "离开(&C)", nullptr, 856, 120},
  };
  for (const auto& b : buttons) {
    auto* button = ui::make<QPushButton>(this, b.name, u8(b.caption));
    button->setGeometry(b.left, 616, b.width, 32);
    // Keeps Enter in one of the dialog's fields from pressing a button, which here could start a
    // save.
    button->setAutoDefault(false);
    if (b.run)
      connect(button, &QPushButton::clicked, this, b.run);
    else
      connect(button, &QPushButton::clicked, this, &QDialog::reject);
  }
}

// The load waits for the first show, so the caller can set the tag after constructing the window.
// The flag keeps a later show from overwriting what the user has typed into the panel.
void AssetSplitWindow::showEvent(QShowEvent* event) {
  if (!loaded_) {
    loaded_ = true;
    load_split_source_asset();
  }
  QDialog::showEvent(event);
}

void AssetSplitWindow::load_split_source_asset() {
  // Set here too, so that a direct call before the window is shown is not followed by a second
  // load.
  loaded_ = true;
  db::Connection* c = database_handles().connection;
  if (!c) return;
  db::Recordset rs(c);
  if (!open_checked(rs, QStringLiteral("select * from 固定资产 where 资产编号=") +
                            quote_sql_text(ui::tag(this))))
    return;
  // When no asset has this number, the panel keeps its initial contents.
  if (rs.eof()) {
    rs.close();
    return;
  }
  const struct {
    const char* field;
    const char* box;
  } texts[] = {
      {"登记人员", kRegistrarBox}, {"资产编号", kNumberBox},     {"资产类别", kCategoryBox},
      {"资产名称", kNameBox},      {"规格型号", kModelBox},      {"计量单位", kUnitCombo},
      {"生产厂家", kMakerBox},     {"使用部门", kDepartmentBox}, {"存放地点", kLocationBox},
      {"使用情况", kStateCombo},   {"使用人", kCustodianCombo},  {"资产来源", kSourceCombo},
      {"预计使用年限", kLifeBox},  {"净残值率", kResidualBox},   {"备注", kRemarkBox},
  };
  for (const auto& t : texts) set_text(this, t.box, rs.text(u8(t.field)));
  // Quantity and money are read as numbers and formatted separately, the quantity as a plain
  // number and the price and total as amounts.
  set_text(this, kQuantityBox, text::number_text(rs.dbl(QStringLiteral("资产数量"))));
  set_text(this, kPriceBox, text::amount_text(rs.dbl(QStringLiteral("资产单价"))));
  set_text(this, kTotalBox, text::amount_text(rs.dbl(QStringLiteral("资产总价"))));
  set_date(this, kRegisterDateBox, rs.date(QStringLiteral("登记日期")));
  set_date(this, kMadeDateBox, rs.date(QStringLiteral("出厂日期")));
  set_date(this, kEntryDateBox, rs.date(QStringLiteral("入帐日期")));
  rs.close();
}

// Builds the grid from the panel as it stands now, so corrections made there reach every piece.
// Running it again replaces all rows, including amounts already typed into the grid.
void AssetSplitWindow::generate_split_rows() {
  const QString count_text = ui::control<QComboBox>(this, kCountCombo)->currentText();
  // The count must be a whole number; text that is not one gives no value and gets the same
  // message as a count outside 1 to kMaxPieces.
  const std::optional<qint64> count = text::read_whole_number(count_text.trimmed());
  if (!count || *count < 1 || *count > kMaxPieces) {
    inform(this, QStringLiteral("拆分数量必须是1到%1之间的整数！").arg(kMaxPieces));
    ui::control<QComboBox>(this, kCountCombo)->setFocus();
    return;
  }
  const QString price = text_of(this, kPriceBox);
  // One template for all rows, in Column order. Quantity is set to 1, so the total equals the
  // price: a source price of 250 gives 1, 250 and 250 in each row until the user changes them. The
  // number slot stays empty because it differs from row to row.
  const QString values[kColumnCount] = {
      QString(),
      QString(),
      text_of(this, kNameBox),
      text_of(this, kModelBox),
      text_of(this, kCategoryBox),
      text_of(this, kMakerBox),
      format_date_ymd(date_of(this, kMadeDateBox)),
      text_of(this, kSourceCombo),
      text_of(this, kDepartmentBox),
      text_of(this, kStateCombo),
      text_of(this, kLocationBox),
      format_date_ymd(date_of(this, kEntryDateBox)),
      text_of(this, kCustodianCombo),
      text_of(this, kLifeBox),
      text_of(this, kResidualBox),
      text_of(this, kUnitCombo),
      QStringLiteral("1"),
      price,
      price,
      text_of(this, kRemarkBox),
  };
  const QString number = text_of(this, kNumberBox);
  grid_->clearContents();
  grid_->setRowCount(static_cast<int>(*count));
  // Pieces are numbered from 1 while rows count from 0: splitting "ZC-00042" into three gives
  // "ZC-00042-1", "ZC-00042-2" and "ZC-00042-3".
  for (int r = 0; r < *count; ++r) {
    for (int col = 0; col < kColumnCount; ++col) {
      auto* item = new QTableWidgetItem(col == kNumber ? number + u'-' + QString::number(r + 1)
                                                       : values[col]);
      // The hint asks the user to set quantity, price and total by hand.
      if (col != kQuantity && col != kPrice && col != kTotal)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      // The grid takes ownership of the item, so nothing here deletes it.
      grid_->setItem(r, col, item);
    }
  }
  grid_->setColumnWidth(0, 20);
}

// Asks about the source only after the pieces are committed. Answering No therefore leaves both
// the source and its pieces in the register, and a failed save keeps the window open with the grid
// intact.
void AssetSplitWindow::save_split_rows() {
  if (!store_rows()) return;
  const ui::Answer answer =
      ui::message_box(QStringLiteral("资产拆分结果保存完毕,是否删除被拆分资产?"),
                      ui::Buttons::YesNo, ui::Icon::Question, QString(), this);
  // Closes this dialog before the deletion, which works on the main list and not on this window.
  accept();
  // The main list still has the source as its current row.
  if (answer == ui::Answer::Yes) delete_current_asset();
}

namespace {

// QTableWidget returns null for a cell without an item; such a cell reads as empty text.
QString cell(const QTableWidget* grid, int row, int col) {
  const QTableWidgetItem* item = grid->item(row, col);
  return item ? item->text() : QString();
}

// The row's values, or a message naming the row and the cell.
std::optional<SplitRow> read_row(const QTableWidget* grid, int r, const QWidget* w,
                                 QString* message) {
  const QString row_name = QStringLiteral("第%1行").arg(r + 1);
  SplitRow row;
  // A number of spaces alone is refused; otherwise the cell's text is taken as it is.
  row.number = cell(grid, r, kNumber);
  if (row.number.trimmed().isEmpty()) {
    *message = row_name + QStringLiteral("没有资产编号！");
    return std::nullopt;
  }
  // These are the three cells the user may edit, so they are parsed strictly: text that is not a
  // number stops the save with the row and column named, instead of being stored as some default.
  double amounts[3] = {};
  const int amount_columns[3] = {kQuantity, kPrice, kTotal};
  for (int i = 0; i < 3; ++i) {
    const std::optional<double> v = text::parse_number(cell(grid, r, amount_columns[i]));
    if (!v) {
      *message = row_name + QStringLiteral("的") + u8(kHeaders[amount_columns[i]]) +
                 QStringLiteral("不是有效的数值！");
      return std::nullopt;
    }
    amounts[i] = *v;
  }
  // Entries left untouched stay null dates, which date_literal writes as Null.
  QDate dates[2];
  const int date_columns[2] = {kMade, kEntered};
  for (int i = 0; i < 2; ++i) {
    const QString t = cell(grid, r, date_columns[i]).trimmed();
    if (t.isEmpty()) continue;  // the source had none
    const QDateTime d = text::read_date(t);
    if (!d.isValid()) {
      *message = row_name + QStringLiteral("的") + u8(kHeaders[date_columns[i]]) +
                 QStringLiteral("不是有效的日期！");
      return std::nullopt;
    }
    dates[i] = d.date();
  }
  // Reads a cell of this row and quotes it for SQL in one step.
  const auto q = [&](int col) { return quote_sql_text(cell(grid, r, col)); };
  // The order must match the column list of the insert in store_rows, where the model comes before
  // the category, unlike in asset_insert_sql. Registration date and registrar have no grid column:
  // they come from the top of the window at the moment of saving and are the same for each piece.
  // A service life that gives no whole number is stored as 0.
  row.texts = {
      quote_sql_text(row.number),
      date_literal(date_of(w, W::kRegisterDateBox)),
      quote_sql_text(text_of(w, W::kRegistrarBox).trimmed()),
      q(kName), q(kModel), q(kCategory), q(kMaker), date_literal(dates[0]), q(kSource),
      q(kDepartment), q(kState), q(kLocation), date_literal(dates[1]), q(kCustodian),
      text::number_text(
          static_cast<double>(text::whole_number(text::to_number(cell(grid, r, kLife))).value_or(0))),
      text::number_text(text::to_number(cell(grid, r, kResidual))),
      q(kUnit), text::number_text(amounts[0]), text::number_text(amounts[1]),
      text::number_text(amounts[2]), q(kRemark),
  };
  return row;
}

}  // namespace

// Works in three stages: read and check all rows, look for numbers already in use, then write. The
// first two change nothing in the database, so a refusal there needs no rollback.
bool AssetSplitWindow::store_rows() {
  if (grid_->rowCount() == 0) {
    inform(this, QStringLiteral("请先生成预拆分资产档案！"));
    return false;
  }
  std::vector<SplitRow> rows;
  QSet<QString> numbers;
  // A repeat inside the grid is only remembered here. It is reported together with numbers found
  // in the register, since both get the same message.
  bool repeated = false;
  for (int r = 0; r < grid_->rowCount(); ++r) {
    // The first faulty row ends the save; its message is shown and the rows after it are not read.
    QString message;
    std::optional<SplitRow> row = read_row(grid_, r, this, &message);
    if (!row) {
      inform(this, message);
      return false;
    }
    if (numbers.contains(row->number)) repeated = true;
    numbers.insert(row->number);
    rows.push_back(std::move(*row));
  }
  db::Connection* c = database_handles().connection;
  if (!c) return false;
  // A file whose number index lost its uniqueness would take a number twice: look first.
  QStringList literals;
  for (const SplitRow& row : rows) literals << quote_sql_text(row.number);
  // One query covers all numbers, and a single row found is enough to refuse. This happens, for
  // example, when a source that was kept is split again, because its pieces get the same numbers
  // "-1", "-2" and so on.
  db::Recordset existing(c);
  if (!open_checked(existing, QStringLiteral("select 资产编号 from 固定资产 where 资产编号 in (") +
                                  literals.join(u',') + QStringLiteral(")")))
    return false;
  repeated = repeated || !existing.eof();
  // Closed before the transaction begins, so no open recordset on the register remains during the
  // inserts.
  existing.close();
  if (repeated) {
    inform(this, u8(kFailure));
    return false;
  }
  // Shared exit for failures while writing. It tests for an open transaction because beginTrans()
  // itself may be what failed, and returns false so that callers can leave in one statement.
  const auto fail = [&](const QString& reason) {
    if (c->inTransaction()) c->rollbackTrans();
    inform(this, u8(kFailure) + QStringLiteral("\r\n") + reason);
    return false;
  };
  if (!c->beginTrans()) return fail(c->lastError());
  // Each piece gets two rows, in 固定资产 and in 自定数据. All pieces share one transaction, so a failure
  // at the third also removes the first two.
  for (const SplitRow& row : rows) {
    const QString insert = QStringLiteral(
        "Insert into 固定资产 (资产编号,登记日期,登记人员,资产名称,规格型号,资产类别,生产厂家,"
        "出厂日期,资产来源,使用部门,使用情况,存放地点,入帐日期,使用人,预计使用年限,净残值率,"
        "计量单位,资产数量,资产单价,资产总价,备注) values (") + row.texts.join(u',') + u')';
    if (!c->execute(insert)) return fail(c->lastError());
    // The main list joins 自定数据: the new asset's row goes in with it.
    if (!c->execute(QStringLiteral("insert into 自定数据 (资产编号) values (") +
                    quote_sql_text(row.number) + u')'))
      return fail(c->lastError());
  }
  // Only a successful commit returns true, and save_split_rows offers to delete the source on that
  // result alone.
  if (!c->commitTrans()) return fail(c->lastError());
  return true;
}
