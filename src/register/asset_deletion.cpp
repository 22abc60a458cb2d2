#include "register/asset_deletion.h"

#include <QDir>
#include <QFile>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "register/asset_commands.h"
#include "register/asset_list.h"

namespace {

const char kPhotoFolder[] = "资产照片";

// The tables keyed by the asset number, after the asset row itself.
const char* const kNumberTables[] = {"资产借出", "资产维修", "资产调拨", "折旧",
                                     "照片",     "图片文件", "自定数据"};

bool delete_one_asset(db::Connection& c, const QString& number, QStringList* photo_files) {
  const QString key = quote_sql_text(number);
  db::Recordset rs(&c);
  if (!rs.open(QStringLiteral("select 文件名 from 图片文件 where 资产编号=") + key)) return false;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) photo_files->append(rs.text(0));
  rs.close();
  // The attached items hang on the asset's ID: they go before the asset row.
  if (!c.execute(QStringLiteral("delete from 附属设备 where zcid in (select ID from 固定资产 "
                                "where 资产编号=") +
                 key + u')'))
    return false;
  if (!c.execute(QStringLiteral("delete from 固定资产 where 资产编号=") + key)) return false;
  for (const char* table : kNumberTables) {
    if (!c.execute(QStringLiteral("delete from ") + QString::fromUtf8(table) +
                   QStringLiteral(" where 资产编号=") + key))
      return false;
  }
  return c.execute(QStringLiteral("delete from 资产配置 where zcbh=") + key);
}

bool fail(db::Connection& c, QString* error) {
  if (error) *error = c.lastError();
  if (c.inTransaction()) c.rollbackTrans();
  return false;
}

bool ask_ok(const QString& question) {
  return ui::message_box(question, ui::Buttons::OkCancel, ui::Icon::Information,
                         QStringLiteral("信息提示")) == ui::Answer::Ok;
}

const QString kDeletionNote = QStringLiteral(
    "\r\n〔提示：在删除固定资产的同时，与该资产相关的借出、归还、调拨、清理、维修记录都将同时被"
    "删除)");

}  // namespace

QString asset_photo_file_path(const QString& file_name) {
  QString name = file_name;
  name.replace(u'\\', u'/');
  if (name.trimmed().isEmpty() || QDir::isAbsolutePath(name)) return QString();
  const QString folder = QDir::cleanPath(ui::run_path(QString::fromUtf8(kPhotoFolder)));
  const QString path = QDir::cleanPath(folder + u'/' + name);
  if (!path.startsWith(folder + u'/')) return QString();
  return path;
}

bool delete_asset_rows(db::Connection& connection, const QStringList& numbers, QString* error) {
  QStringList photo_files;
  if (!connection.beginTrans()) return fail(connection, error);
  for (const QString& number : numbers)
    if (!delete_one_asset(connection, number, &photo_files)) return fail(connection, error);
  if (!connection.commitTrans()) return fail(connection, error);
  for (const QString& name : photo_files) {
    const QString path = asset_photo_file_path(name);
    if (!path.isEmpty()) QFile::remove(path);
  }
  return true;
}

void delete_current_asset() {
  const int row = main_list_current_row();
  if (row < 0) return;
  const QString number = current_asset_text(QString::fromUtf8(kAssetNumberField));
  if (system_settings().audit_enabled && is_asset_audited(number)) {
    show_information(QStringLiteral("你所选择的资产已经审核通过！\r\n禁止删除已审核资产！"));
    return;
  }
  if (is_current_asset_cleared()) {
    show_information(QStringLiteral("你所选择的资产已经被清理！"));
    return;
  }
  if (is_selected_asset_on_loan()) {
    show_information(QStringLiteral("使用情况为出借中的资产不允许删除！"));
    return;
  }
  if (number.isEmpty()) return;
  const QString name = current_asset_text(QStringLiteral("资产名称"));
  if (!ask_ok(QStringLiteral("你确定要删除编号为[") + number + QStringLiteral("]的[") + name +
              QStringLiteral("]的所有记录吗?") + kDeletionNote))
    return;
  db::Connection* c = database_handles().connection;
  if (!c) return;
  QString error;
  if (!delete_asset_rows(*c, {number}, &error)) {
    show_information(QStringLiteral("删除失败！\r\n") + error);
    return;
  }
  load_main_asset_list(asset_list_state().shown_list_sql);
  // The row that followed the deleted asset; after the last row, the new last one.
  set_main_list_current_row(std::min(row, main_list_row_count() - 1));
}

void delete_ticked_assets() {
  QStringList numbers;
  bool any_audited = false;
  if (!collect_ticked_asset_numbers(numbers, any_audited)) {
    show_information(QStringLiteral("没有行被选中!"));
    return;
  }
  if (system_settings().audit_enabled && any_audited) {
    show_information(QStringLiteral("你选中的资产包括已审核资产！\r\n审核通过的资产禁止删除！"));
    return;
  }
  if (!ask_ok(QStringLiteral("你确定要删除选择的资产吗?") + kDeletionNote)) return;
  db::Connection* c = database_handles().connection;
  if (!c) return;
  QString error;
  if (!delete_asset_rows(*c, numbers, &error)) {
    show_information(QStringLiteral("删除失败！\r\n") + error);
    return;
  }
  show_information(QStringLiteral("删除完毕！"));
  load_main_asset_list(asset_list_state().shown_list_sql);
}

bool set_assets_audited(db::Connection& connection, const QStringList& numbers, bool audited,
                        const QString& user_name, const QDate& day, QString* error) {
  const QString set =
      audited ? QStringLiteral("update 固定资产 set 审核=yes,审核人=") + quote_sql_text(user_name) +
                    QStringLiteral(",审核日期=#") + format_date_ymd(day) +
                    QStringLiteral("# where 资产编号 in (")
              : QStringLiteral("update 固定资产 set 审核=no,审核人='',审核日期=null where 资产编号 in (");
  // One statement per run of numbers: a full run keeps one translation for all of them.
  constexpr qsizetype kRun = 500;
  if (!connection.beginTrans()) return fail(connection, error);
  for (qsizetype from = 0; from < numbers.size(); from += kRun) {
    QStringList quoted;
    for (qsizetype i = from; i < std::min(numbers.size(), from + kRun); ++i)
      quoted << quote_sql_text(numbers[i]);
    if (!connection.execute(set + quoted.join(u',') + u')')) return fail(connection, error);
  }
  if (!connection.commitTrans()) return fail(connection, error);
  return true;
}

namespace {

void audit_ticked(bool audited) {
  QStringList numbers;
  bool any_audited = false;
  if (!collect_ticked_asset_numbers(numbers, any_audited)) {
    show_information(QStringLiteral("没有行被选中!"));
    return;
  }
  if (!ask_ok(audited ? QStringLiteral("你确定要审核选中的资产吗?")
                      : QStringLiteral("你确定要取消审核选中的资产吗?")))
    return;
  db::Connection* c = database_handles().connection;
  if (!c) return;
  QString error;
  if (!set_assets_audited(*c, numbers, audited, app_context().user_name, QDate::currentDate(),
                          &error)) {
    show_information((audited ? QStringLiteral("资产批量审核失败！\r\n")
                                 : QStringLiteral("资产批量取消审核失败！\r\n")) +
                        error);
    return;
  }
  show_information(audited ? QStringLiteral("资产批量审核完毕！")
                              : QStringLiteral("资产批量取消审核完毕！"));
  load_main_asset_list(asset_list_state().shown_list_sql);
}

}  // namespace

void audit_ticked_assets() {
  audit_ticked(true);
}

void unaudit_ticked_assets() {
  audit_ticked(false);
}
