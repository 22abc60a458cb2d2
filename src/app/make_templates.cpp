// Writes the shipped report templates (report/*.grf) in the engine's canonical form:
//   gdzc-make-templates FOLDER
// Each template carries the fields, parameters, groups and columns its callers use.

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <functional>

#include "app/template_layouts.h"

using namespace templates;

namespace {

using S = Show;

// Fields of an asset row, with the columns of a full asset list.
std::vector<FieldSpec> asset_fields(const QStringList& shown) {
  // The widths are proportions rather than final sizes: fit_widths scales those of the shown
  // columns to the page. A text after the width replaces the field name as the column title.
  static const std::vector<FieldSpec> all = {
      {"资产编号", S::Text, 4.0},
      {"资产名称", S::Text, 2.8},
      {"资产类别", S::Text, 2.6},
      {"规格型号", S::Text, 2.4},
      {"资产数量", S::Quantity, 1.4, "数量"},
      {"计量单位", S::Text, 1.2, "单位"},
      {"资产单价", S::Price, 2.2, "单价"},
      {"资产总价", S::Money, 2.4, "原值"},
      {"使用部门", S::Text, 3.0},
      {"存放地点", S::Text, 2.6},
      {"使用人", S::Text, 1.6},
      {"使用情况", S::Text, 1.8},
      {"资产来源", S::Text, 1.6},
      {"生产厂家", S::Text, 2.6},
      {"出厂日期", S::Date, 2.2},
      {"入帐日期", S::Date, 2.2},
      {"登记日期", S::Date, 2.2},
      {"登记人员", S::Text, 1.6},
      {"预计使用年限", S::Number, 1.6, "使用年限"},
      {"净残值率", S::Quantity, 1.6},
      {"清理日期", S::Date, 2.2},
      {"清理方式", S::Text, 2.0},
      {"清理标志", S::Flag, 1.4, "已清理"},
      {"备注", S::Text, 3.0},
      {"审核", S::Flag, 1.2},
      {"审核日期", S::Date, 2.2},
      {"审核人", S::Text, 1.6},
  };
  // The shown fields come first, in the caller's order and not the table's. A name that is missing
  // from the table is dropped without a message, so a misspelt column simply does not appear.
  std::vector<FieldSpec> out;
  for (const QString& name : shown)
    for (const FieldSpec& f : all)
      if (f.name == name) out.push_back(f);
  // The remaining fields follow with width 0. add_fields still declares them in the record set,
  // while make_grid gives them no column, so a template can group or sort by a field it does not
  // show. Callers that insert extra columns by position rely on the hidden ones being at the end.
  for (const FieldSpec& f : all) {
    if (shown.contains(f.name)) continue;
    FieldSpec hidden = f;
    hidden.width = 0;
    out.push_back(hidden);
  }
  return out;
}

// The thirteen default columns of asset_list; several templates below replace them with their own
// choice.
const QStringList kListColumns = {"资产编号", "资产名称", "资产类别", "规格型号", "资产数量",
                                  "计量单位", "资产单价", "资产总价", "使用部门", "存放地点",
                                  "使用人",   "使用情况", "入帐日期"};

std::vector<FieldSpec> loan_fields(bool returns) {
  std::vector<FieldSpec> f = {{"资产编号", S::Text, 2.4},
                              {"资产名称", S::Text, 2.8},
                              {"借出日期", S::Date, 2.2},
                              {"借出部门", S::Text, 2.8},
                              {"借出人", S::Text, 1.6},
                              {"批准人", S::Text, 1.6},
                              {"拟还日期", S::Date, 2.2},
                              {"借用部门", S::Text, 2.8},
                              {"借用数量", S::Quantity, 1.6},
                              {"借用人", S::Text, 1.6},
                              {"是否归还", S::Flag, 1.4, {}, {}, "已归还:未归还"},
                              {"归还日期", S::Date, 2.2},
                              {"归还人", S::Text, 1.6},
                              {"备注", S::Text, 2.6}};
  // Width 0 removes the column but keeps the field declared, so the record layout is the same for
  // both values of returns.
  if (!returns)
    for (FieldSpec& x : f)
      if (x.name == u"归还人") x.width = 0;
  return f;
}

// These fields become label and value pairs, laid out three to a row by build_voucher, which does
// not use their widths. With a supplier there are five pairs and the last cell of the second row
// is filled with an empty one; otherwise six pairs fill two rows.
std::vector<FieldSpec> stock_head(bool supplier) {
  std::vector<FieldSpec> h = {{"单号", S::Text}, {"日期", S::Date}, {"操作员", S::Text}};
  if (supplier) {
    h.push_back({"供货单位", S::Text});
  } else {
    h.push_back({"领用部门", S::Text});
    h.push_back({"领用人", S::Text});
  }
  h.push_back({"备注", S::Text});
  return h;
}

// The remark of a line is called mark and only titled 备注, because the slip's head has a 备注 of its
// own and stock_voucher drops lines whose name occurs there. The entries with width 0 are declared
// as fields without a column.
const std::vector<FieldSpec> kStockLines = {
    {"编号", S::Text, 2.2},         {"品名", S::Text, 3.6},     {"规格", S::Text, 2.8},
    {"单位", S::Text, 1.4},         {"数量", S::Quantity, 1.8}, {"单价", S::Price, 2.2},
    {"mark", S::Text, 3.0, "备注"}, {"类别", S::Number, 0},     {"供货单位", S::Text, 0},
    {"领用部门", S::Text, 0},       {"领用人", S::Text, 0}};

// Builds the spec shared by the four consumables slips. They are grouped by 单号, so each number
// starts its own slip.
VoucherSpec stock_voucher(const QString& title, bool supplier, const QString& signatures) {
  VoucherSpec v{title, {"使用单位"}, stock_head(supplier), {}, "单号", signatures};
  for (const FieldSpec& f : kStockLines) {
    // build_voucher declares head and lines in the same record set, so a name in both would be
    // added twice. With supplier set, 供货单位 is left out of the lines while 领用部门 and 领用人 stay as
    // hidden fields; without it, the reverse holds.
    bool in_head = false;
    for (const FieldSpec& h : v.head) in_head = in_head || h.name == f.name;
    if (!in_head) v.lines.push_back(f);
  }
  return v;
}

using Builder = std::function<void(report::Report&)>;

// A landscape list with the default columns. The organisation is the name of a report parameter,
// not its value; callers may replace the fields before handing the spec on.
ListSpec asset_list(const QString& title, const QString& org, const QStringList& groups) {
  return {title, true, {org}, {}, asset_fields(kListColumns), groups};
}

// Pairs each template code with a function that fills an empty report. Nothing is built here: main
// runs the builders one by one and uses the code as the file name, so a repeated code would write
// to the same file twice.
std::vector<std::pair<QString, Builder>> templates_to_write() {
  std::vector<std::pair<QString, Builder>> t;
  // The builder keeps its own copy of the spec, since it runs after this function has returned and
  // the local specs are gone.
  auto list = [&](const QString& code, ListSpec spec) {
    t.push_back({code, [spec](report::Report& r) { build_list(r, spec); }});
  };
  list("GDZCLB", asset_list("固定资产档案统计表", "单位名称", {}));
  list("GDZCBMFLB", asset_list("固定资产部门分类报表", "单位名称", {"使用部门"}));
  list("GDZCCFBB", asset_list("固定资产分类存放统计表", "单位名称", {"存放地点", "资产类别"}));
  {
    // 使用部门 is not among the shown columns, yet grouping by it works because asset_fields still
    // declares it as a hidden field.
    ListSpec s = asset_list("固定资产到期档案表", "使用单位", {"使用部门"});
    s.fields =
        asset_fields({"资产编号", "资产名称", "资产类别", "规格型号", "资产数量", "资产总价",
                      "存放地点", "使用人", "出厂日期", "入帐日期", "预计使用年限", "使用情况"});
    list("GDZCGQLB", s);
  }
  {
    ListSpec s = asset_list("固定资产到期统计分析表", "单位名称", {"使用部门"});
    s.fields = asset_fields({"资产编号", "资产名称", "资产类别", "规格型号", "资产数量", "资产总价",
                             "使用人", "入帐日期", "预计使用年限"});
    // Nine columns are shown, so position 9 is right behind the last of them and before the hidden
    // fields. Adding or removing a shown column above means changing this number too. As a
    // Quantity, the column is summed in the group and report footers.
    s.fields.insert(s.fields.begin() + 9, {"到期标记", S::Quantity, 1.6, "到期数量"});
    list("GDZCDQ", s);
  }
  {
    // 帐面数量 takes its value from the data column 资产数量 but keeps its own name, by which the grid and
    // the sums refer to it.
    ListSpec s{"固定资产盘点表",
               true,
               {"单位名称"},
               {},
               {{"资产编号", S::Text, 2.8},
                {"资产名称", S::Text, 3.4},
                {"规格型号", S::Text, 2.8},
                {"存放地点", S::Text, 3.0},
                {"使用部门", S::Text, 3.4},
                {"帐面数量", S::Quantity, 1.8, {}, "资产数量"},
                {"盘点数量", S::Quantity, 1.8},
                {"差异", S::Quantity, 1.6},
                {"使用人", S::Text, 1.8},
                {"备注", S::Text, 2.6}},
               {"存放地点"}};
    list("GDZCPDB", s);
  }
  {
    // A parameter name that starts with Parameter is not fit for print, so page_header labels it
    // 单位 and still prints the value of Parameter1.
    ListSpec s{"固定资产借出明细表", true, {"Parameter1"}, {}, loan_fields(true), {"借用部门"}};
    list("GDZCJC", s);
  }
  {
    ListSpec s{"固定资产调拨明细表",
               true,
               {"Parameter1"},
               {},
               {{"资产编号", S::Text, 2.6},
                {"资产名称", S::Text, 3.2},
                {"调拨日期", S::Date, 2.4},
                {"调出部门", S::Text, 3.6},
                {"调入部门", S::Text, 3.6},
                {"批准人", S::Text, 1.8},
                {"存放地点", S::Text, 3.0},
                {"使用人", S::Text, 1.8}},
               {"调入部门"}};
    list("GDZCDB", s);
  }
  {
    ListSpec s{"固定资产维修记录表",
               true,
               {"Parameter1"},
               {},
               {{"资产编号", S::Text, 2.6},
                {"资产名称", S::Text, 3.2},
                {"修理日期", S::Date, 2.4},
                {"修理原因", S::Text, 4.0},
                {"修理状况", S::Text, 3.0},
                {"修理费用", S::Money, 2.4},
                {"备注", S::Text, 3.6}},
               {"资产编号"}};
    list("GDZCWX", s);
  }
  {
    ListSpec s = asset_list("固定资产清理报表", "Parameter1", {"清理方式"});
    s.fields = asset_fields({"资产编号", "资产名称", "资产类别", "规格型号", "资产数量", "资产总价",
                             "使用部门", "入帐日期", "清理日期", "清理方式", "备注"});
    list("GDZCQL", s);
  }
  // Shared by the two depreciation reports. Being Money, both columns are summed in each footer
  // band.
  const std::vector<FieldSpec> depreciation = {{"本月折旧额", S::Money, 2.4},
                                               {"累计折旧额", S::Money, 2.4}};
  {
    ListSpec s = asset_list("固定资产折旧报表", "使用单位", {});
    s.fields = asset_fields({"资产编号", "资产名称", "资产类别", "使用部门", "入帐日期",
                             "预计使用年限", "净残值率", "资产总价"});
    // Eight columns are shown above, so the depreciation amounts go behind 资产总价 and ahead of the
    // hidden fields.
    s.fields.insert(s.fields.begin() + 8, depreciation.begin(), depreciation.end());
    list("GDZCZJB", s);
  }
  {
    // The category summary regroups by 资产类别 and rebinds the column 使用部门, so neither the
    // group band nor the title names the department.
    ListSpec s = asset_list("固定资产折旧汇总表", "使用单位", {"使用部门"});
    s.fields =
        asset_fields({"使用部门", "资产编号", "资产名称", "入帐日期", "预计使用年限", "资产总价"});
    // Here six columns are shown, hence 6. The order matters as well: 使用部门 comes first and so
    // carries the 小计 and 合计 labels that sum_band puts under the first column.
    s.fields.insert(s.fields.begin() + 6, depreciation.begin(), depreciation.end());
    s.group_value_in_header = false;
    list("GDZCZJBHZ", s);
  }
  {
    ListSpec s = asset_list("固定资产分类档案表", "单位名称", {"资产类别"});
    s.fields = asset_fields({"资产编号", "资产名称", "资产类别", "规格型号", "资产数量", "资产总价",
                             "使用部门", "存放地点", "使用人", "使用情况", "资产来源", "入帐日期"});
    // build_list declares 分组字段 as a parameter and page_header prints its value in the middle of
    // the header. That line takes the place of the group band's text, which is switched off below.
    s.header_extras = {"分组字段"};
    s.group_value_in_header = false;
    s.query = "select * from 固定资产 where 清理标志=no";
    list("GDZCFLB", s);
  }
  {
    ListSpec s = asset_list("固定资产导出报表", "单位名称", {});
    s.fields = asset_fields({"资产编号", "资产名称", "资产类别", "规格型号", "资产数量", "计量单位",
                             "资产单价", "资产总价", "使用部门", "存放地点", "使用人", "入帐日期"});
    // Twelve columns are shown above; the two amounts follow them.
    s.fields.insert(s.fields.begin() + 12, {{"累计折旧", S::Money, 2.2}, {"净值", S::Money, 2.2}});
    list("GDZCDRLB", s);
  }
  // Four columns fit a portrait page. The total row sums 数量 and 资产原值 but not 构成比例, because summed
  // leaves percentages out.
  list("GDZCGC", {"固定资产购成统计表",
                  false,
                  {"Parameter1"},
                  {},
                  {{"项目", S::Text, 6},
                   {"数量", S::Quantity, 3},
                   {"资产原值", S::Money, 4},
                   {"构成比例", S::Percent, 3}}});
  {
    // The caller's last record is its own total row.
    ListSpec s{"固定资产变动报表",
               true,
               {"单位名称"},
               {"月份"},
               {{"资产编号", S::Text, 2.4},
                {"资产名称", S::Text, 2.8},
                {"规格", S::Text, 2.0},
                {"增减原因", S::Text, 2.2},
                {"部门", S::Text, 2.6},
                {"数量", S::Quantity, 1.4},
                {"金额", S::Money, 2.2},
                {"使用年限", S::Number, 1.4},
                {"本月减少数量", S::Quantity, 1.6},
                {"本月减少金额", S::Money, 2.2},
                {"本月减少年限", S::Number, 1.6},
                {"备注", S::Text, 2.4}}};
    // A report footer would add that row in again: rows of 100 and 200 with a total row of 300
    // would give 600.
    s.report_total = false;
    list("GDZCBDB", s);
  }
  {
    ListSpec s{"附属资产列表",
               true,
               {"单位名称"},
               {},
               {{"资产编号", S::Text, 2.6, "所属资产编号"},
                {"所属资产", S::Text, 3.0},
                {"编码", S::Text, 2.6},
                {"名称", S::Text, 3.4},
                {"入帐日期", S::Date, 2.4},
                {"数量", S::Quantity, 1.6},
                {"单价", S::Price, 2.4},
                {"金额", S::Money, 2.6},
                {"备注", S::Text, 3.4}},
               {"资产编号"}};
    // The result columns must carry the names of the fields above, hence the alias 所属资产. The inner
    // join leaves out a row of 附属设备 whose zcid matches no ID in 固定资产.
    s.query =
        "select b.资产编号, b.资产名称 as 所属资产, a.编码, a.名称, a.入帐日期, a.数量, a.单价, "
        "a.金额, a.备注 from 附属设备 as a inner join 固定资产 as b on a.zcid=b.ID";
    list("FSZC", s);
  }
  list("YGDA", {"员工档案一览表",
                true,
                {"使用单位"},
                {},
                {{"编号", S::Text, 1.8},
                 {"姓名", S::Text, 1.8},
                 {"性别", S::Flag, 1.2, {}, {}, "男:女"},
                 {"学历", S::Text, 1.4},
                 {"出生年月", S::Date, 2.2},
                 {"联系电话", S::Text, 2.6},
                 {"部门名称", S::Text, 3.0},
                 {"录用时间", S::Date, 2.2},
                 {"职务", S::Text, 1.6},
                 {"身份证号", S::Text, 3.8},
                 {"现住所", S::Text, 3.6},
                 {"是否离职", S::Flag, 1.4, "离职", {}, "是:否"}},
                {"部门名称"}});
  list("JxcHzb", {"低值易耗品进销存汇总表",
                  true,
                  {"制表单位"},
                  {},
                  {{"编号", S::Text, 2.4},
                   {"名称", S::Text, 4},
                   {"规格", S::Text, 3},
                   {"单位", S::Text, 1.6},
                   {"期初数量", S::Quantity, 2.2},
                   {"入库数量", S::Quantity, 2.2},
                   {"出库数量", S::Quantity, 2.2},
                   {"期末数量", S::Quantity, 2.2}}});
  // 期初数量 is a single value for the whole report, so it is a parameter printed in the page header
  // and not a column. 类别 is declared without a column.
  list("JxcDetail", {"低值易耗品进销存明细帐",
                     true,
                     {"制表单位"},
                     {"期初数量"},
                     {{"日期", S::Date, 2.4},
                      {"单号", S::Text, 4},
                      {"类别", S::Number, 0},
                      {"供货单位", S::Text, 2.6},
                      {"领用部门", S::Text, 2.6},
                      {"领用人", S::Text, 1.8},
                      {"编号", S::Text, 2},
                      {"品名", S::Text, 3},
                      {"规格", S::Text, 2.4},
                      {"单位", S::Text, 1.4},
                      {"数量", S::Quantity, 1.8},
                      {"单价", S::Price, 2},
                      {"均价", S::Price, 2}}});
  // The department has width 0 because the group header already prints it above its rows; the
  // field must stay in the list for the grouping and the sort to find it.
  list("Lyhz", {"低值易耗品领用汇总表",
                true,
                {"制表单位"},
                {},
                {{"日期", S::Date, 2.4},
                 {"单号", S::Text, 3.2},
                 {"类别", S::Number, 0},
                 {"领用人", S::Text, 1.8},
                 {"分类", S::Text, 2.4},
                 {"编号", S::Text, 2},
                 {"品名", S::Text, 3.2},
                 {"规格", S::Text, 2.4},
                 {"单位", S::Text, 1.4},
                 {"数量", S::Quantity, 1.8},
                 {"单价", S::Price, 2},
                 {"领用部门", S::Text, 0}},
                {"领用部门"}});

  // Copies the spec into the builder as list does. The two asset cards below depend on this, as
  // they are made from one variable that is changed in between.
  auto card = [&](const QString& code, CardSpec spec) {
    t.push_back({code, [spec](report::Report& r) { build_card(r, spec); }});
  };
  {
    std::vector<FieldSpec> f =
        asset_fields({"资产编号", "资产名称", "资产类别", "规格型号", "生产厂家",     "出厂日期",
                      "资产数量", "计量单位", "资产单价", "资产总价", "使用部门",     "存放地点",
                      "使用人",   "使用情况", "资产来源", "入帐日期", "预计使用年限", "净残值率",
                      "登记日期", "登记人员", "审核人",   "审核日期", "备注"});
    // pair_table prints a pair for every field it is given, whatever its width. Without this the
    // four fields that were not asked for would appear on the card as well, since asset_fields
    // returns all 27.
    std::erase_if(f, [](const FieldSpec& x) { return x.width <= 0; });
    CardSpec kp{"固定资产档案卡",
                {"单位名称"},
                f,
                2,
                {},
                "照片",
                "资产编号",
                "登记人：__________    保管人：__________    审核人：__________"};
    // The picture box needs the field in the record set. pair_table passes over it because its
    // name equals the photo field, so it gets no label and value pair.
    kp.fields.push_back({"照片", S::Text});
    card("GDZCKP", kp);
    // Undoes the photo for the department card: the field was added last, so pop_back removes
    // exactly that one, and the empty photo_field lets the table take the full width. The builder
    // stored above has its own copy and is not affected.
    kp.fields.pop_back();
    kp.photo_field.clear();
    kp.title = "固定资产部门卡片";
    // Moves 使用部门 to the front and leaves the other fields in their order, which a plain partition
    // would not promise.
    std::stable_partition(kp.fields.begin(), kp.fields.end(),
                          [](const FieldSpec& x) { return x.name == u"使用部门"; });
    kp.signatures = "部门负责人：__________    使用人：__________";
    card("GDZCDCKP", kp);
  }
  // 个人简历 is also the growing field, so it gets the large box below the table. The other ten fields
  // make five rows of two pairs.
  card("YGJL", {"个人简历",
                {},
                {{"编号", S::Text},
                 {"姓名", S::Text},
                 {"性别", S::Text},
                 {"出生日期", S::Date},
                 {"联系电话", S::Text},
                 {"所在部门", S::Text},
                 {"职务", S::Text},
                 {"录用时间", S::Date},
                 {"身份证号码", S::Text},
                 {"住址", S::Text},
                 {"个人简历", S::Text}},
                2,
                "个人简历",
                {},
                "编号",
                {}});

  // Copies the spec into the builder, as list and card do.
  auto voucher = [&](const QString& code, VoucherSpec spec) {
    t.push_back({code, [spec](report::Report& r) { build_voucher(r, spec); }});
  };
  voucher("GDZCJCD", {"固定资产借出凭证",
                      {"单位名称", "填表人"},
                      {{"借出日期", S::Date},
                       {"借出部门", S::Text},
                       {"借出人", S::Text},
                       {"借用部门", S::Text},
                       {"借用人", S::Text},
                       {"拟还日期", S::Date}},
                      {{"资产编号", S::Text, 4},
                       {"资产名称", S::Text, 6},
                       {"借用数量", S::Quantity, 2.5},
                       {"备注", S::Text, 5.5}},
                      "借出日期",
                      "批准人：[#批准人#]      借出人：[#借出人#]      借用人：__________      "
                      "填表人：[#填表人#]"});
  // The signature line prints 批准人, which is in neither the head nor the lines, so the field has to
  // be declared separately. It is added after base has run, because build_voucher starts by
  // clearing the report. base is a copy of the old builder, so replacing the entry does not make
  // it call itself.
  t.back().second = [base = t.back().second](report::Report& r) {
    base(r);
    r.recordSet()->addField("批准人");
  };
  // 归还人 in the signature line is found among the head fields and 填表人 among the parameters; both
  // names must stay declared there.
  voucher("GDZCGHD", {"固定资产归还凭证",
                      {"单位名称", "填表人"},
                      {{"借出日期", S::Date},
                       {"借用部门", S::Text},
                       {"借用人", S::Text},
                       {"拟还日期", S::Date},
                       {"归还日期", S::Date},
                       {"归还人", S::Text}},
                      {{"资产编号", S::Text, 4},
                       {"资产名称", S::Text, 6},
                       {"借用数量", S::Quantity, 2.5},
                       {"备注", S::Text, 5.5}},
                      "归还日期",
                      "归还人：[#归还人#]      经办人：__________      填表人：[#填表人#]"});
  {
    // With an empty key build_voucher makes no group: the column titles stay at the grid's top,
    // there is no head table, and the total and signatures go into one report footer.
    std::vector<FieldSpec> lines =
        asset_fields({"资产编号", "资产名称", "规格型号", "资产数量", "计量单位", "资产单价",
                      "资产总价", "使用部门", "存放地点", "资产来源"});
    voucher("GDZCRKD", {"固定资产入库凭证",
                        {"单位名称"},
                        {},
                        lines,
                        {},
                        "经办人：__________      验收人：__________      审核人：__________"});
  }
  // 操作员 in these signature lines comes from stock_head, which declares it for every slip; 领用人 is
  // in the head only when supplier is false.
  voucher("JxcRkd", stock_voucher("低值易耗品入库单", true,
                                  "经手人：[#操作员#]      验收人：__________      "
                                  "保管人：__________"));
  voucher("JxcCKD", stock_voucher("低值易耗品领用单", false,
                                  "领用人：[#领用人#]      发料人：[#操作员#]      "
                                  "部门负责人：__________"));
  voucher("JxcPyd",
          stock_voucher("低值易耗品盘盈单", false, "盘点人：[#操作员#]      审核人：__________"));
  voucher("JxcPkd",
          stock_voucher("低值易耗品盘亏单", false, "盘点人：[#操作员#]      审核人：__________"));

  // This form has no fields at all, only parameters. Their order is the reading order on paper,
  // left to right and two to a row, so old and new department stand side by side only while an
  // even number comes before them.
  t.push_back({"GDZCDBD", [](report::Report& r) {
                 build_parameter_form(r, "固定资产调拨单",
                                      {"调拨日期", "填表人", "资产编号", "资产名称", "规格", "数量",
                                       "原部门", "新部门", "原存放地点", "新存放地点", "新使用人"},
                                      "调出部门：__________    调入部门：__________    "
                                      "批准人：__________    填表人：[#填表人#]");
               }});
  // The first field becomes the barcode and the other shown ones the text lines. Five remain here,
  // so 存放地点 is alone on the third line and gets its whole width.
  t.push_back({"zctmbq", [](report::Report& r) {
                 build_labels(r, {"固定资产条码标签",
                                  {"单位名称"},
                                  asset_fields({"资产编号", "资产名称", "使用部门", "入帐日期",
                                                "使用人", "存放地点"})});
               }});
  // The fields keep the names used on the asset label; only the printed titles differ. Any width
  // above 0 just means shown, since labels have no columns to scale.
  t.push_back({"fstmbq", [](report::Report& r) {
                 build_labels(r, {"附属资产条码标签",
                                  {},
                                  {{"资产编号", S::Text, 1, "编码"},
                                   {"资产名称", S::Text, 1, "名称"},
                                   {"使用部门", S::Text, 1},
                                   {"使用人", S::Text, 1},
                                   {"数量", S::Quantity, 1},
                                   {"原值", S::Money, 1}}});
               }});
  return t;
}

}  // namespace

// Returns 2 for a wrong call, 1 if at least one template could not be saved, and 0 otherwise.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream err(stderr);
  if (argc != 2) {
    err << "usage: gdzc-make-templates FOLDER\n";
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  // A failed template is reported and counted but does not stop the loop, so one run names all
  // that cannot be written.
  int failed = 0;
  for (const auto& [code, build] : templates_to_write()) {
    report::Report r;
    build(r);
    QString error;
    if (!r.saveToFile(dir.filePath(code + ".grf"), &error)) {
      err << code << ": " << error << "\n";
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
