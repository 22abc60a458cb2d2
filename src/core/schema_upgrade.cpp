#include "core/schema_upgrade.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <iterator>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/text/gbk.h"
#include "platform/ui/run_directory.h"

namespace {

bool exec(db::Connection& c, const char* sql) {
  return c.execute(QString::fromUtf8(sql));
}

// Number of columns of a probe SELECT; -1 when it cannot run.
int probe_column_count(db::Connection& c, const char* sql) {
  db::Recordset rs(&c);
  int count = -1;
  if (rs.open(QString::fromUtf8(sql))) count = rs.fieldCount();
  rs.close();
  return count;
}

// The ADO type of a column of 固定资产; Empty when absent or when the probe cannot run.
db::AdoType probe_asset_column_type(db::Connection& c, const char* column) {
  db::Recordset rs(&c);
  db::AdoType type = db::AdoType::Empty;
  if (rs.open(QStringLiteral("select * from 固定资产 where id=0"))) {
    const int i = rs.fieldIndex(QString::fromUtf8(column));
    if (i >= 0) type = rs.fieldType(i);
  }
  rs.close();
  return type;
}

// One of the query indexes. The category numbering rewrites the assets of one category at a
// time and would read the whole asset table for each; it makes the index for its own use and
// drops it again, so that the table rebuilds of the later steps need not carry it.
const char kCategoryIndexSql[] = "Create Index ix_固定资产_资产类别 On 固定资产 ([资产类别])";

bool listed(const QStringList& tables, const char* name) {
  return tables.contains(QString::fromUtf8(name), Qt::CaseInsensitive);
}

// A step's work is kept only when all of it succeeded; a step that cannot be kept tells why.
void end_trans(db::Connection& c, bool ok, const QString& why) {
  if (ok) {
    db_checked(c.commitTrans(), c);
  } else {
    c.rollbackTrans();
    report_database_error(why);
  }
}

// The rows a step had to leave as they were, named in one report once the step is kept.
struct SkippedRows {
  QStringList names;
  QString reason;  // the database's text of the first refusal
  void add(const QStringList& more, const QString& why) {
    names << more;
    if (reason.isEmpty()) reason = why;
  }
  void report(const QString& heading) const {
    if (names.isEmpty()) return;
    constexpr int kShown = 20;
    QString list = names.mid(0, kShown).join(QStringLiteral("\n"));
    if (names.size() > kShown) list += QStringLiteral("\n……共 %1 项").arg(names.size());
    report_database_error(heading + QStringLiteral("\n") + list + QStringLiteral("\n") + reason);
  }
};

// The assets that carry a bare category name, as "资产编号（资产名称）".
QStringList assets_of_category(db::Connection& c, const QString& name) {
  QStringList out;
  db::Recordset rs(&c);
  if (rs.open(QStringLiteral("select 资产编号, 资产名称 from 固定资产 where 资产类别=") +
              quote_sql_text(name))) {
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
      out << rs.text(0) + QStringLiteral("（") + rs.text(1) + QStringLiteral("）");
  }
  rs.close();
  return out;
}

// The oldest category table had only ID and 类别名称. Codes 101, 102, ... are given in table
// order and the assets' bare category names become "code name". The columns and the codes are
// one transaction: were it to stop half-way, the next start would see the new columns and
// never finish the numbering. An asset the database refuses to rewrite (its column too short
// for the new text) keeps its text and is named, so that one asset cannot hold the whole
// file back at every start.
void number_oldest_categories(db::Connection& c) {
  db::Recordset rs(&c);
  if (!db_checked(c.beginTrans(), c)) return;
  bool ok = exec(c, "alter table 资产类别 add COLUMN 类别编码 char(50)") &&
            exec(c, "alter table 资产类别 add COLUMN 类别说明 char(50)");
  QString why = c.lastError();
  const bool indexed = ok && exec(c, kCategoryIndexSql);
  SkippedRows skipped;
  if (ok && rs.open(QStringLiteral("资产类别"), db::Recordset::Mode::Table)) {
    const int count = rs.recordCount();
    rs.moveFirst();
    for (int k = 1; ok && k <= count && !rs.eof(); ++k) {
      const QString code = QString::number(100 + k);
      const QString name = rs.text(QStringLiteral("类别名称"));
      ok = rs.setField(QStringLiteral("类别编码"), code) && rs.update();
      if (!ok) why = rs.lastError();
      const QString reference = code + u' ' + name;
      if (ok &&
          !c.execute(QStringLiteral("update 固定资产 set 资产类别=") + quote_sql_text(reference) +
                     QStringLiteral(" where 资产类别=") + quote_sql_text(name))) {
        const QString refusal = c.lastError();
        QStringList assets = assets_of_category(c, name);
        for (QString& a : assets)
          a += QStringLiteral("：") + name + QStringLiteral(" → ") + reference;
        skipped.add(assets, refusal);
      }
      if (ok) rs.moveNext();
    }
  } else if (ok) {
    ok = false;
    why = rs.lastError();
  }
  rs.close();
  if (indexed) exec(c, "Drop Index ix_固定资产_资产类别 On 固定资产");
  end_trans(c, ok, why);
  if (ok) skipped.report(QStringLiteral("以下资产的资产类别未能改为带编码的类别，保持原样："));
}

// Parent codes grow by three characters a level; a top-level code (three characters or
// fewer) has none.
QString parent_category_code(const QString& code) {
  const QString trimmed = code.trimmed();
  return trimmed.size() <= 3 ? QString() : trimmed.left(trimmed.size() - 3);
}

// The column is kept with the codes that could be stored; a category the database refuses is
// named and keeps an empty parent code.
void add_parent_category_codes(db::Connection& c) {
  db::Recordset rs(&c);
  if (!db_checked(c.beginTrans(), c)) return;
  bool ok = exec(c, "alter table 资产类别 add COLUMN 上级编码 char(50)");
  QString why = c.lastError();
  SkippedRows skipped;
  if (ok && rs.open(QStringLiteral("select ID,类别编码,上级编码 from 资产类别"))) {
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
      const QString code = rs.text(QStringLiteral("类别编码"));
      if (!rs.setField(QStringLiteral("上级编码"), parent_category_code(code)) || !rs.update()) {
        skipped.add({code.trimmed()}, rs.lastError());
        rs.cancelUpdate();
      }
    }
  } else if (ok) {
    ok = false;
    why = rs.lastError();
  }
  rs.close();
  end_trans(c, ok, why);
  if (ok) skipped.report(QStringLiteral("以下资产类别未能记下上级编码："));
}

// A template code as the database compares 文件名: Latin letters in either case.
QString code_key(const QString& code) {
  QString key = code;
  for (QChar& ch : key)
    if (ch >= u'A' && ch <= u'Z') ch = QChar(ch.unicode() + 32);
  return key;
}

QSet<QString> stored_template_codes(db::Connection& c) {
  QSet<QString> codes;
  db::Recordset rs(&c);
  if (open_checked(rs, QStringLiteral("select 文件名 from [报表模板]"))) {
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) codes.insert(code_key(rs.text(0)));
  }
  rs.close();
  return codes;
}

// Every shipped template whose code has no row yet gets one; a row is never overwritten, so a
// user's edit survives the next start, and templates shipped later reach older installations.
void seed_report_templates(db::Connection& c) {
  QDir dir(ui::run_path(QStringLiteral("report")));
  // Name order: the listing order of the original's file system, and the same on every run.
  // Unreadable files are listed too: every template file gets its row, loadable or not.
  const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.grf")}, QDir::Files, QDir::Name);
  if (files.isEmpty()) return;
  QSet<QString> stored = stored_template_codes(c);
  db::Recordset rs(&c);
  if (!open_checked(rs, QStringLiteral("select Top 1 * from [报表模板]"))) return;
  const bool in_transaction = db_checked(c.beginTrans(), c);
  for (const QFileInfo& file : files) {
    const QString code = file.fileName().left(file.fileName().size() - 4);
    if (code == u"zctmkp" || stored.contains(code_key(code))) continue;
    QString name = report_template_display_name(code);
    if (name.isEmpty()) name = code;
    const bool added =
        rs.addNew() && rs.setField(QStringLiteral("文件名"), code) &&
        rs.setField(QStringLiteral("名称"), name) && rs.setField(QStringLiteral("分类"), name) &&
        rs.setField(QStringLiteral("文件"), load_template_file_text(file.filePath())) &&
        rs.setField(QStringLiteral("默认"), true) && rs.update();
    if (added) {
      stored.insert(code_key(code));
    } else {
      report_database_error(QStringLiteral("报表模板 %1 未能存入数据库：").arg(file.fileName()) +
                            rs.lastError());
      rs.cancelUpdate();
    }
  }
  rs.close();
  if (in_transaction) db_checked(c.commitTrans(), c);
}

// The flat department table (ID, 部门) becomes a tree (ID, 部门, 上级). Everything runs in one
// transaction and is rolled back when any step on 部门 fails: the names live only in memory
// between dropping the column and adding the rows back, so a failure there must not be kept.
void rebuild_flat_departments(db::Connection& c) {
  db::Recordset rs(&c);
  if (!rs.open(QStringLiteral("部门"), db::Recordset::Mode::Table) || rs.fieldCount() != 2) {
    rs.close();
    return;
  }
  QStringList names;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) names << rs.text(QStringLiteral("部门"));
  rs.close();

  if (!db_checked(c.beginTrans(), c)) return;
  bool ok = exec(c, "Alter Table 部门 Drop COLUMN 部门") &&
            exec(c, "Alter Table  部门 ADD COLUMN 部门 Text(255) ") &&
            exec(c, "Alter Table  部门 ADD COLUMN 上级 integer ");
  if (ok) {
    // Widening the columns that hold department paths; a table without the column simply
    // keeps its layout, as before.
    exec(c, "Alter Table 固定资产 ALTER COLUMN 使用部门 Text(250)");
    exec(c, "Alter Table 资产借出 ALTER COLUMN 借用部门 Text(255)");
    exec(c, "Alter Table 资产借出 ALTER COLUMN 借出部门 Text(255)");
    exec(c, "Alter Table 资产调拨 ALTER COLUMN 调出部门 Text(255)");
    exec(c, "Alter Table 资产调拨 ALTER COLUMN 调入部门 Text(255)");
    exec(c, "Alter Table 员工 ALTER COLUMN 部门名称 Text(255)");
    exec(c, "Alter Table 员工 ALTER COLUMN 部门 Text(255)");
    ok = exec(c, "Delete From 部门");
  }
  QString why = c.lastError();
  if (ok && rs.open(QStringLiteral("部门"), db::Recordset::Mode::Table)) {
    for (const QString& name : names) {
      ok = rs.addNew() && rs.setField(QStringLiteral("部门"), name) &&
           rs.setField(QStringLiteral("上级"), 0) && rs.update();
      if (!ok) {
        why = rs.lastError();
        break;
      }
    }
  } else if (ok) {
    ok = false;
    why = rs.lastError();
  }
  rs.close();
  end_trans(c, ok, why);
}

}  // namespace

void upgrade_database_schema(db::Connection& c) {
  // 1. Prices stored as single lose cents on large amounts.
  const bool unit_single = probe_asset_column_type(c, "资产单价") == db::AdoType::Single;
  const bool total_single = probe_asset_column_type(c, "资产总价") == db::AdoType::Single;
  if (unit_single) exec(c, "alter table 固定资产 ALTER COLUMN 资产单价 float");
  if (total_single) exec(c, "alter table 固定资产 ALTER COLUMN 资产总价 float");

  // 2. Holds the employee's photo path.
  exec(c, "Alter Table 员工 ALTER COLUMN 部门编码 Text(255)");

  // 3. Oldest category layout.
  if (probe_column_count(c, "select * from 资产类别 where  id=0") == 2) number_oldest_categories(c);

  // 4. Attached equipment gets its own code.
  if (probe_column_count(c, "select top 1 * from 附属设备") == 8)
    exec(c, "alter table 附属设备 add COLUMN 编码 text(50)");

  // 5. Choice lists of custom fields.
  if (probe_column_count(c, "select top 1 * from 自定项目") == 3)
    exec(c, "alter table 自定项目 add  COLUMN 项目 text null");

  // 6. Category tree by parent code.
  if (probe_column_count(c, "select top 1 * from 资产类别") == 4) add_parent_category_codes(c);

  // 7. Location tree: every existing location becomes a top-level one.
  if (exec(c, "alter table 存放地点 add COLUMN 上级 int")) exec(c, "update 存放地点 set 上级=0");

  // 8. Report templates: the table when it is new, then every shipped template it lacks.
  exec(c,
       "Create Table [报表模板] ([ID] integer identity(1,1),[名称] Text(50),[分类] "
       "Text(50),[文件名] Text(50),[文件] Memo,[默认] bit)");
  seed_report_templates(c);
}

void upgrade_database_schema() {
  if (db::Connection* c = database_handles().connection) upgrade_database_schema(*c);
}

void create_missing_tables(db::Connection& c, const QStringList& tables) {
  if (!listed(tables, "自定项目") && db_checked(c.beginTrans(), c)) {
    const bool ok =
        exec(c,
             "Create Table 自定项目 ([ID] integer identity(1,1),[项目名称] Text(50) PRIMARY "
             "KEY,[字段类型] integer)") &&
        exec(c,
             "Create Table 自定数据 ([ID] integer identity(1,1),[资产编号] Text(50) PRIMARY KEY)");
    end_trans(c, ok, c.lastError());
  }

  rebuild_flat_departments(c);

  if (probe_asset_column_type(c, "资产数量") == db::AdoType::Integer)
    exec(c, "Alter Table 固定资产 ALTER COLUMN 资产数量 MONEY");

  if (!listed(tables, "进销主表")) {
    exec(c,
         "Create table 商品 ([id] integer identity(1,1),[编号] text(10),[名称] text(250), [分类] "
         "text(50),[规格] text(255),[单位] text(10),[单价] money,[均价] money,[库存] money,[备注] "
         "text(250))");
    exec(c, "Create table 商品类别 ([id] integer identity(1,1),[名称] text(50))");
    exec(c,
         "Create table 进销主表 ([id] integer identity(1,1),[单号] text(15),[类别] "
         "integer,[日期] DATETIME,[供货单位] text(250),[操作员] text(50),[领用部门] "
         "text(250),[领用人] text(50),[备注] text(250))");
    exec(c,
         "Create table 进销明细 ([id] integer identity(1,1),[masterid] integer,[编号] "
         "text(10),[品名] text(50),[规格] text(255),[单位] text(10),[数量] money,[单价] "
         "money,[mark] text(255))");
  }

  if (!listed(tables, "syspara")) {
    exec(c,
         " CREATE TABLE [syspara] ([ID] integer IDENTITY (1, 1)  NOT NULL ,[isautobh] bit NULL "
         ",[bhstr] text(10)  NULL ,[bhlen] integer NULL ,[bhstart] text(50) NULL ,[isremark] "
         "bit NULL )");
    exec(c, "Alter Table 固定资产 ADD COLUMN 审核 bit");
    exec(c, "Alter Table 固定资产 ADD COLUMN 审核日期 date");
    exec(c, "Alter Table 固定资产 ADD COLUMN 审核人 text(50)");
    if (exec(c, "Alter Table 用户 ADD COLUMN 资产审核 bit"))
      exec(c, "update 用户 set 资产审核=1 where 姓名='管理员'");
  }

  if (!listed(tables, "类别配置")) {
    exec(c,
         " CREATE TABLE [类别配置] ([ID] integer IDENTITY (1, 1)  NOT NULL ,[lbcode] text(100)  "
         ",[itemname] text(100)   ,[wz] integer )");
    exec(c,
         " CREATE TABLE [资产配置] ([ID] integer IDENTITY (1, 1)  NOT NULL ,[zcbh] text(50)  "
         ",[pzid] integer    ,[pztext] text(50) )");
  }
}

void create_missing_tables(db::Connection& c) {
  create_missing_tables(c, c.userTables());
}

void create_missing_tables() {
  const DatabaseHandles& h = database_handles();
  if (!h.connection) return;
  const TableListing listing = list_database_tables(h.database_path, h.database_password);
  if (listing.ok) create_missing_tables(*h.connection, listing.names);
}

void ensure_query_indexes(db::Connection& c) {
  static const char* const statements[] = {
      "Create Unique Index ix_固定资产_资产编号 On 固定资产 ([资产编号])",
      "Create Index ix_固定资产_清理标志 On 固定资产 ([清理标志])",
      kCategoryIndexSql,
      "Create Index ix_固定资产_使用部门 On 固定资产 ([使用部门])",
      // The navigation tree's other filters.
      "Create Index ix_固定资产_存放地点 On 固定资产 ([存放地点])",
      "Create Index ix_固定资产_资产来源 On 固定资产 ([资产来源])",
      "Create Index ix_固定资产_使用情况 On 固定资产 ([使用情况])",
      "Create Index ix_固定资产_使用人 On 固定资产 ([使用人])",
      // The change analysis's month of additions and of disposals.
      "Create Index ix_固定资产_入帐日期 On 固定资产 ([入帐日期])",
      "Create Index ix_固定资产_清理日期 On 固定资产 ([清理日期])",
      "Create Index ix_资产借出_资产编号 On 资产借出 ([资产编号])",
      "Create Index ix_资产调拨_资产编号 On 资产调拨 ([资产编号])",
      "Create Index ix_资产维修_资产编号 On 资产维修 ([资产编号])",
      "Create Index ix_折旧_资产编号 On 折旧 ([资产编号])",
      // The export sums every asset's depreciation from the index alone.
      "Create Index ix_折旧_资产编号_本月折旧 On 折旧 ([资产编号],[本月折旧])",
      "Create Index ix_照片_资产编号 On 照片 ([资产编号])",
      "Create Index ix_图片文件_资产编号 On 图片文件 ([资产编号])",
      "Create Index ix_资产配置_zcbh On 资产配置 ([zcbh])",
      "Create Index ix_附属设备_zcid On 附属设备 ([zcid])",
      "Create Index ix_类别配置_lbcode On 类别配置 ([lbcode])",
      "Create Index ix_进销明细_masterid On 进销明细 ([masterid])",
      "Create Index ix_进销明细_编号 On 进销明细 ([编号])",
      "Create Index ix_商品_编号 On 商品 ([编号])",
      // The document windows list a kind, the numbering ranges over 单号, statistics over 日期.
      "Create Index ix_进销主表_类别 On 进销主表 ([类别])",
      "Create Index ix_进销主表_单号 On 进销主表 ([单号])",
      "Create Index ix_进销主表_日期 On 进销主表 ([日期])",
      "Create Index ix_部门_上级 On 部门 ([上级])",
      "Create Index ix_存放地点_上级 On 存放地点 ([上级])",
      // The department lists and the rewrite of department paths.
      "Create Index ix_员工_部门名称 On 员工 ([部门名称])",
      "Create Index ix_资产调拨_调出部门 On 资产调拨 ([调出部门])",
      "Create Index ix_资产调拨_调入部门 On 资产调拨 ([调入部门])",
      "Create Index ix_资产借出_借出部门 On 资产借出 ([借出部门])",
      "Create Index ix_资产借出_借用部门 On 资产借出 ([借用部门])",
      "Create Index ix_进销主表_领用部门 On 进销主表 ([领用部门])",
  };
  const bool unique_numbers = exec(c, statements[0]);
  // An older file may already hold the same asset number twice; its lookups by number still
  // need the index, without the uniqueness. (Where the unique index exists this fails by name.)
  if (!unique_numbers) exec(c, "Create Index ix_固定资产_资产编号 On 固定资产 ([资产编号])");
  for (size_t i = 1; i < std::size(statements); ++i) exec(c, statements[i]);
}

void ensure_query_indexes() {
  if (db::Connection* c = database_handles().connection) ensure_query_indexes(*c);
}

TableListing list_database_tables(const QString& database_path, const QString& password) {
  TableListing listing;
  db::Connection own;
  if (!own.open(database_path, password)) return listing;
  listing.names = own.userTables();
  listing.ok = true;
  own.close();
  return listing;
}

QString report_template_display_name(const QString& code) {
  static const char* const table[][2] = {
      {"fstmbq", "附属资产条码标签"},
      {"FSZC", "附属资产列表"},
      {"GDZCBDB", "固定资产变动报表"},
      {"GDZCBMFLB", "固定资产部门分类报表"},
      {"GDZCCFBB", "固定资产分类存放统计表"},
      {"GDZCDB", "固定资产调拨明细表"},
      {"GDZCDBD", "固定资产调拨单"},
      {"GDZCDCKP", "固定资产部门卡片"},
      {"GDZCDQ", "固定资产到期统计分析表"},
      {"GDZCDRLB", "固定资产导出报表"},
      {"GDZCFLB", "固定资产分类档案表"},
      {"GDZCGC", "固定资产购成统计表"},
      {"GDZCGHD", "固定资产归还凭证"},
      {"GDZCGQLB", "固定资产到期档案表"},
      {"GDZCJC", "固定资产借出明细表"},
      {"GDZCJCD", "固定资产借出凭证"},
      {"GDZCKP", "固定资产档案卡"},
      {"GDZCLB", "固定资产档案统计表"},
      {"GDZCPDB", "固定资产盘点表"},
      {"GDZCQL", "固定资产清理报表"},
      {"GDZCRKD", "固定资产入库凭证"},
      {"GDZCWX", "固定资产维修记录表"},
      {"GDZCZJB", "固定资产折旧报表"},
      {"GDZCZJBHZ", "固定资产折旧汇总表"},
      {"JxcCKD", "低值易耗品领用单"},
      {"JxcDetail", "低值易耗品进销存明细帐"},
      {"JxcHzb", "低值易耗品进销存汇总表"},
      {"JxcPkd", "低值易耗品盘亏单"},
      {"JxcPyd", "低值易耗品盘盈单"},
      {"JxcRkd", "低值易耗品入库单"},
      {"Lyhz", "低值易耗品领用汇总表"},
      {"YGDA", "员工档案一览表"},
      {"YGJL", "个人简历"},
      {"zctmbq", "固定资产条码标签"},
  };
  for (const auto& row : table)
    if (code == QLatin1StringView(row[0])) return QString::fromUtf8(row[1]);
  return QString();
}

QString load_template_file_text(const QString& path) {
  report::Report engine;
  if (engine.loadFromFile(path)) return engine.saveToText();
  // A file the engine cannot read is kept as it stands, so that nothing of it is lost and the
  // designer can show what is wrong.
  QString raw;
  text::read_gbk_file(path, &raw);
  return raw;
}
