// The object kinds of the template text and their properties, as the designer offers them.

#include <QHash>

#include "platform/report_ui/designer_document.h"

namespace report {

namespace {

using P = PropertySpec;
using T = PropertyType;
using Choices = std::vector<std::pair<QString, QString>>;

QString s(const char* utf8) {
  return QString::fromUtf8(utf8);
}

Choices choices(std::initializer_list<std::pair<const char*, const char*>> list) {
  Choices out;
  for (const auto& [name, caption] : list) out.emplace_back(s(name), s(caption));
  return out;
}

P prop(const char* name, const char* caption, T type, const char* def = "", Choices c = {}) {
  return P{s(name), s(caption), type, s(def), std::move(c)};
}

const Choices& halign() {
  static const Choices c = choices({{"Left", "左"}, {"Center", "居中"}, {"Right", "右"}});
  return c;
}
const Choices& valign() {
  static const Choices c = choices({{"Top", "上"}, {"Middle", "中"}, {"Bottom", "下"}});
  return c;
}
const Choices& border_style() {
  static const Choices c =
      choices({{"Solid", "实线"}, {"Dash", "虚线"}, {"Dot", "点线"}, {"DashDot", "点划线"}});
  return c;
}
const Choices& field_kind() {
  static const Choices c = choices({{"Text", "文本"},
                                    {"Integer", "整数"},
                                    {"Float", "小数"},
                                    {"Currency", "货币"},
                                    {"Boolean", "是否"},
                                    {"Date", "日期"},
                                    {"Picture", "图片"}});
  return c;
}

void add_font(std::vector<P>& v) {
  v.push_back(prop("FontName", "字体", T::FontName));
  v.push_back(prop("FontSize", "字号", T::Number, "9"));
  v.push_back(prop("FontBold", "粗体", T::Flag, "False"));
  v.push_back(prop("FontItalic", "斜体", T::Flag, "False"));
  v.push_back(prop("FontUnderline", "下划线", T::Flag, "False"));
}

ObjectSpec section(const char* type, const char* caption, const char* height = "1") {
  return ObjectSpec{
      s(type),
      s(caption),
      {prop("Name", "名称", T::Text), prop("Height", "高度", T::Length, height),
       prop("Visible", "可见", T::Flag, "True"), prop("BackColor", "背景色", T::Color),
       prop("CanGrow", "可伸长", T::Flag, "False"), prop("CanShrink", "可缩短", T::Flag, "False"),
       prop("NewPageBefore", "前换页", T::Flag, "False"),
       prop("NewPageAfter", "后换页", T::Flag, "False"),
       prop("RepeatOnEveryPage", "每页重复", T::Flag, "False"),
       prop("KeepTogether", "整体不分页", T::Flag, "False")},
      {s("Box")},
      {},
      {}};
}

ObjectSpec cell(const char* type, const char* caption) {
  std::vector<P> v = {prop("Text", "文字", T::MultiLine), prop("DataField", "字段", T::FieldRef),
                      prop("Format", "格式", T::Text),
                      prop("HAlign", "水平对齐", T::Choice, "Left", halign()),
                      prop("VAlign", "垂直对齐", T::Choice, "Middle", valign())};
  add_font(v);
  for (P p :
       {prop("ForeColor", "文字颜色", T::Color), prop("BackColor", "背景色", T::Color),
        prop("WordWrap", "自动换行", T::Flag, "False"),
        prop("FreeCell", "自由格", T::Flag, "False"), prop("Borders", "边框", T::Sides, "None"),
        prop("BorderWidth", "边框宽度", T::Length, "0"),
        prop("BorderColor", "边框颜色", T::Color, "#000000"),
        prop("BorderStyle", "边框线型", T::Choice, "Solid", border_style())})
    v.push_back(std::move(p));
  return ObjectSpec{s(type), s(caption), std::move(v), {s("Box")}, {}, {}};
}

ObjectSpec box() {
  std::vector<P> v = {
      prop("Kind", "类型", T::Choice, "StaticText",
           choices({{"StaticText", "静态文本"},
                    {"Field", "字段"},
                    {"Parameter", "参数"},
                    {"Summary", "统计"},
                    {"Picture", "图片"},
                    {"Barcode", "条码"},
                    {"Line", "线"},
                    {"Rectangle", "矩形"},
                    {"PageNumber", "页号"},
                    {"Date", "日期"},
                    {"SubReport", "子报表"}})),
      prop("Name", "名称", T::Text),
      prop("Left", "左", T::Length, "0"),
      prop("Top", "上", T::Length, "0"),
      prop("Width", "宽", T::Length, "2"),
      prop("Height", "高", T::Length, "0.5"),
      prop("Dock", "停靠", T::Choice, "None", choices({{"None", "无"}, {"Fill", "充满"}})),
      prop("Visible", "可见", T::Flag, "True"),
      prop("Text", "文字", T::MultiLine),
      prop("DataField", "字段", T::FieldRef),
      prop("Parameter", "参数", T::ParameterRef),
      prop("Format", "格式", T::Text),
      prop("SummaryFunction", "统计方式", T::Choice, "Sum",
           choices({{"Sum", "合计"},
                    {"Count", "计数"},
                    {"Average", "平均"},
                    {"Min", "最小"},
                    {"Max", "最大"}})),
      prop("SummaryRange", "统计范围", T::Choice, "Band",
           choices({{"Band", "本节"}, {"Page", "本页"}, {"Running", "累计"}})),
      prop("PictureIndex", "内置图片", T::Integer, "0"),
      prop("SizeMode", "图片缩放", T::Choice, "KeepRatio",
           choices({{"KeepRatio", "保持比例"}, {"Stretch", "拉伸"}, {"Center", "居中"}})),
      prop("BarcodeType", "条码类型", T::Choice, "",
           choices({{"", "默认(Code128)"},
                    {"Code128", "Code128"},
                    {"Code39", "Code39"},
                    {"EAN13", "EAN13"},
                    {"QRCode", "QRCode"}})),
      prop("BarcodeShowText", "条码显示文字", T::Flag, "True"),
      prop("BarcodeModuleWidth", "条码模块宽度", T::Length, "0"),
      prop("BarcodeErrorLevel", "纠错级别", T::Integer, "0"),
      prop("HAlign", "水平对齐", T::Choice, "Left", halign()),
      prop("VAlign", "垂直对齐", T::Choice, "Middle", valign()),
      prop("WordWrap", "自动换行", T::Flag, "False")};
  add_font(v);
  for (P p : {prop("ForeColor", "文字颜色", T::Color), prop("BackColor", "背景色", T::Color),
              prop("BorderWidth", "边框宽度", T::Length, "0"),
              prop("Borders", "边框", T::Sides, "Left|Top|Right|Bottom"),
              prop("BorderColor", "边框颜色", T::Color, "#000000"),
              prop("BorderStyle", "边框线型", T::Choice, "Solid", border_style()),
              prop("SpanFrom", "跨列起", T::ColumnRef), prop("SpanTo", "跨列止", T::ColumnRef),
              prop("LinkFields", "关联字段", T::Text)})
    v.push_back(std::move(p));
  return ObjectSpec{s("Box"), s("控件"), std::move(v), {s("Report")}, {}, {s("Report")}};
}

ObjectSpec report_spec() {
  std::vector<P> v = {prop("Title", "标题", T::Text), prop("ConnectionText", "连接串", T::Text)};
  add_font(v);
  v.push_back(prop("OneRecordPerPage", "每页一条记录", T::Flag, "False"));
  QStringList children = {s("Parameter"), s("ReportHeader"), s("PageHeader"),  s("DetailGrid"),
                          s("Detail"),    s("PageFooter"),   s("ReportFooter")};
  QStringList single = {s("Page"),       s("LabelSheet"), s("RecordSet"), s("PageHeader"),
                        s("DetailGrid"), s("Detail"),     s("PageFooter")};
  return ObjectSpec{
      s("Report"), s("报表"), std::move(v), children, {s("Page"), s("LabelSheet"), s("RecordSet")},
      single};
}

// Parameters, the record set and its fields.
void add_data_specs(std::vector<ObjectSpec>& out) {
  out.push_back(ObjectSpec{
      s("Parameter"),
      s("参数"),
      {prop("Name", "名称", T::Text), prop("Kind", "类型", T::Choice, "Text", field_kind()),
       prop("Value", "值", T::Text)},
      {},
      {},
      {}});
  out.push_back(ObjectSpec{
      s("RecordSet"),
      s("记录集"),
      {prop("ConnectionText", "连接串", T::Text), prop("QuerySQL", "查询语句", T::MultiLine),
       prop("SortFields", "排序字段", T::Text)},
      {s("Field")},
      {},
      {}});
  out.push_back(ObjectSpec{
      s("Field"),
      s("字段"),
      {prop("Name", "名称", T::Text), prop("Kind", "类型", T::Choice, "Text", field_kind()),
       prop("DBColumn", "数据库列", T::Text), prop("Tag", "标记", T::Text),
       prop("Format", "格式", T::Text)},
      {},
      {},
      {}});
}

std::vector<ObjectSpec> build_specs() {
  std::vector<ObjectSpec> out;
  out.push_back(report_spec());
  out.push_back(ObjectSpec{
      s("Page"),
      s("页面"),
      {prop("PaperWidth", "纸宽", T::Length, "21"), prop("PaperHeight", "纸高", T::Length, "29.7"),
       prop("Orientation", "方向", T::Choice, "Portrait",
            choices({{"Portrait", "纵向"}, {"Landscape", "横向"}})),
       prop("LeftMargin", "左边距", T::Length, "2"), prop("RightMargin", "右边距", T::Length, "2"),
       prop("TopMargin", "上边距", T::Length, "2"), prop("BottomMargin", "下边距", T::Length, "2"),
       prop("PaperName", "纸张名称", T::Text), prop("PrinterName", "打印机", T::Text),
       prop("Copies", "份数", T::Integer, "1")},
      {},
      {},
      {}});
  out.push_back(ObjectSpec{
      s("LabelSheet"),
      s("标签纸"),
      {prop("Across", "每行标签数", T::Integer, "0"), prop("Down", "每列标签数", T::Integer, "0"),
       prop("LabelWidth", "标签宽", T::Length, "0"), prop("LabelHeight", "标签高", T::Length, "0"),
       prop("ColumnGap", "列间距", T::Length, "0"), prop("RowGap", "行间距", T::Length, "0")},
      {},
      {},
      {}});
  add_data_specs(out);
  out.push_back(section("ReportHeader", "报表头"));
  out.push_back(section("ReportFooter", "报表尾"));
  out.push_back(section("PageHeader", "页眉"));
  out.push_back(section("PageFooter", "页脚"));
  out.push_back(section("Detail", "明细节"));
  out.push_back(section("GroupHeader", "分组头", "0"));
  out.push_back(section("GroupFooter", "分组尾", "0"));
  out.push_back(ObjectSpec{s("DetailGrid"),
                           s("明细网格"),
                           {prop("FrozenColumns", "固定列数", T::Integer, "0"),
                            prop("TitleRowHeight", "标题行高", T::Length, "0.6"),
                            prop("ContentRowHeight", "内容行高", T::Length, "0.5"),
                            prop("ShowColumnLines", "显示列线", T::Flag, "True"),
                            prop("ShowRowLines", "显示行线", T::Flag, "True"),
                            prop("ColumnLineColor", "列线颜色", T::Color, "#000000"),
                            prop("RowLineColor", "行线颜色", T::Color, "#000000")},
                           {s("Column"), s("Group")},
                           {},
                           {}});
  out.push_back(ObjectSpec{s("Column"),
                           s("列"),
                           {prop("Name", "名称", T::Text), prop("Width", "宽度", T::Length, "2.5"),
                            prop("Visible", "可见", T::Flag, "True")},
                           {},
                           {s("TitleCell"), s("ContentCell")},
                           {s("TitleCell"), s("ContentCell")}});
  out.push_back(cell("TitleCell", "标题格"));
  out.push_back(cell("ContentCell", "内容格"));
  out.push_back(ObjectSpec{s("Group"),
                           s("分组"),
                           {prop("Name", "名称", T::Text), prop("ByField", "分组字段", T::FieldRef),
                            prop("KeepTogether", "整组不分页", T::Flag, "False"),
                            prop("PageBreak", "每组换页", T::Flag, "False"),
                            prop("RepeatHeader", "每页重复组头", T::Flag, "False"),
                            prop("HideDetail", "隐藏明细", T::Flag, "False")},
                           {},
                           {s("GroupHeader"), s("GroupFooter")},
                           {s("GroupHeader"), s("GroupFooter")}});
  out.push_back(box());
  return out;
}

}  // namespace

const ObjectSpec* object_spec(const QString& type) {
  static const std::vector<ObjectSpec> specs = build_specs();
  for (const ObjectSpec& o : specs)
    if (o.type == type) return &o;
  return nullptr;
}

const PropertySpec* property_spec(const QString& type, const QString& property) {
  const ObjectSpec* o = object_spec(type);
  if (!o) return nullptr;
  for (const PropertySpec& p : o->properties)
    if (p.name == property) return &p;
  return nullptr;
}

QString choice_caption(const PropertySpec& spec, const QString& value) {
  for (const auto& [name, caption] : spec.choices)
    if (name == value) return caption;
  return value;
}

}  // namespace report
