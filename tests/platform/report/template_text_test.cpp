/*
 * Checks that template text and the report model convert into each other without loss, and that
 * unacceptable text is refused with a reason. The usual path is to load text or a file into a
 * report, inspect the model, save it, and compare the result with the input or load it again. The
 * fixture file supplies both the expected text and the expected model values, so a change to it
 * has to be matched in the assertions here. Further tests feed hand-built texts for malformed
 * input, awkward values, deep nesting, repeated objects and file encodings. The tests share no
 * mutable state, only the fixture path and small helpers.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/report/report.h"
#include "platform/report/template_text.h"
#include "platform/text/gbk.h"

namespace {

// Gives back an empty string when the file can't be read, so callers see a failure as empty text,
// which the loader refuses. The lossless check is an EXPECT because gtest's ASSERT macros only
// work in functions returning void.
QString read_gbk(const QString& path) {
  QString text;
  bool lossless = false;
  if (!text::read_gbk_file(path, &text, &lossless)) return {};
  EXPECT_TRUE(lossless) << path.toStdString();
  return text;
}

// The macro has to expand to a string literal, since it is joined to the rest of the path at
// compile time.
const QString kFixture = QStringLiteral(GDZC_FIXTURES_DIR "/report/every_element.grf");

// Where the first difference is, for a readable failure.
std::string first_difference(const QString& a, const QString& b) {
  const QStringList la = a.split(u'\n'), lb = b.split(u'\n');
  for (int i = 0; i < std::max(la.size(), lb.size()); ++i) {
    QString x = i < la.size() ? la[i] : QStringLiteral("<none>");
    QString y = i < lb.size() ? lb[i] : QStringLiteral("<none>");
    // Both texts go in through one two-argument arg call, which substitutes them in a single pass.
    // With chained calls, a %3 inside the first line would be taken for a placeholder.
    if (x != y) return QStringLiteral("line %1: '%2' vs '%3'").arg(i + 1).arg(x, y).toStdString();
  }
  return "same";
}

// Passes only while the fixture itself is in the exact form that saving writes, including property
// order, indentation and omitted defaults.
TEST(TemplateText, FixtureWithEveryElementRoundTripsByteForByte) {
  const QString text = read_gbk(kFixture);
  ASSERT_FALSE(text.isEmpty());
  report::Report r;
  QString error;
  ASSERT_TRUE(r.loadFromText(text, &error)) << error.toStdString();
  const QString saved = r.saveToText();
  EXPECT_EQ(saved, text) << first_difference(saved, text);

  // And through a file: GBK bytes identical to the fixture's.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("copy.grf"));
  ASSERT_TRUE(r.saveToFile(path));
  // Opened without the Text flag, so line endings are compared as stored and not translated.
  QFile a(kFixture), b(path);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());
}

TEST(TemplateText, FixtureLoadsIntoTheModel) {
  report::Report r;
  ASSERT_TRUE(r.loadFromFile(kFixture));
  EXPECT_EQ(r.title, QStringLiteral("资产领用明细表"));
  EXPECT_EQ(r.page.orientation, report::Orientation::Landscape);
  // Compared as doubles within a few units in the last place, because 29.7 - 3.0 is not exactly
  // 26.7 in binary.
  EXPECT_DOUBLE_EQ(r.pageWidth(), 29.7 - 3.0);
  ASSERT_EQ(r.parameterCount(), 3);
  EXPECT_EQ(r.parameter(QStringLiteral("单位名称"))->value, QStringLiteral("示例单位 & \"分部\""));
  EXPECT_EQ(r.parameterAt(1)->kind, report::FieldKind::Integer);

  report::RecordSet* rs = r.recordSet();
  EXPECT_EQ(rs->sort_fields, QStringLiteral("日期;编号 DESC"));
  ASSERT_EQ(rs->fieldCount(), 8);
  EXPECT_EQ(rs->field(QStringLiteral("单价"))->db_column, QStringLiteral("a.单价"));
  EXPECT_EQ(rs->field(QStringLiteral("自定一"))->tag, QStringLiteral("C"));

  // Sizes are asserted, not just expected, so that a wrong count ends the test before the indexing
  // below.
  ASSERT_EQ(r.report_headers.size(), 2u);
  report::Section* head = r.reportHeader();
  EXPECT_DOUBLE_EQ(head->height, 2.5);
  EXPECT_EQ(head->back_color, QColor(153, 204, 255));
  report::Box* title = head->box(QStringLiteral("标题"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->h_align, report::HAlign::Center);
  EXPECT_DOUBLE_EQ(title->font.size, 14);
  EXPECT_EQ(title->span_to_column, QStringLiteral("备注"));

  report::DetailGrid* g = r.grid();
  ASSERT_NE(g, nullptr);
  // The grid refers to the report's own record set, so the same pointer is expected, not an equal
  // copy.
  EXPECT_EQ(g->recordset, rs);
  EXPECT_EQ(g->frozen_columns, 1);
  ASSERT_EQ(g->columnCount(), 4);
  report::Column* tick = g->columnAt(0);
  EXPECT_EQ(tick->name, QStringLiteral("CheckBox"));
  EXPECT_DOUBLE_EQ(tick->width, 0.7);
  ASSERT_NE(tick->title.box(QStringLiteral("SelectAll")), nullptr);
  EXPECT_EQ(tick->title.box(QStringLiteral("SelectAll"))->picture_index, report::kPictureUnticked);
  EXPECT_EQ(tick->content.boxes.at(0)->data_field, QStringLiteral("tag"));
  EXPECT_EQ(r.column(QStringLiteral("数量"))->title.text, QStringLiteral("数量\n（件）"));
  // A hidden column is still found by name; visibility does not affect the lookup.
  EXPECT_FALSE(r.column(QStringLiteral("数量"))->visible);
  ASSERT_EQ(g->groupCount(), 2);
  EXPECT_EQ(r.groupAt(0)->by_field, QStringLiteral("类别"));
  EXPECT_EQ(r.groupAt(0)->footer.boxes.at(0)->summary_function, report::SummaryFunction::Count);

  ASSERT_EQ(r.subReports().size(), 1u);
  EXPECT_EQ(r.subReports()[0]->recordSet()->query_sql, QStringLiteral("select * from 附属设备"));
  // This value packs in a line break, tab, quotes, a backslash and characters GBK has no code for:
  // U+D55C, and the surrogate pair D83D DE00, which is U+1F600. As the fixture is a GBK file, its
  // text must carry those in escaped form, and loading has to restore them.
  EXPECT_EQ(r.report_footers[0]->boxes[0]->text, QStringLiteral("第一行\r\n第二行\t\"引号\"\\ ") +
                                                     QChar(0xD55C) + QChar(0xD83D) + QChar(0xDE00) +
                                                     QStringLiteral(" é"));
}

// Names the model does not know are stored on the object they were found in: here on the report,
// on a column and on a field.
TEST(TemplateText, UnknownPropertiesAndObjectsAreKept) {
  report::Report r;
  ASSERT_TRUE(r.loadFromFile(kFixture));
  ASSERT_EQ(r.unknown.properties.size(), 1u);
  EXPECT_EQ(r.unknown.properties[0].first, QStringLiteral("Watermark"));
  ASSERT_EQ(r.unknown.children.size(), 1u);
  EXPECT_EQ(r.unknown.children[0].type, QStringLiteral("Chart"));
  EXPECT_EQ(r.column(QStringLiteral("数量"))->unknown.properties.at(0).first,
            QStringLiteral("SortOrder"));
  EXPECT_EQ(r.field(QStringLiteral("自定一"))->unknown.properties.at(0).second,
            QStringLiteral("2"));

  // Edits through the model keep them too.
  r.grid()->insertColumn(0, QStringLiteral("新列"), QStringLiteral("新"), QStringLiteral("编号"),
                         2);
  r.field(QStringLiteral("自定一"))->tag = QStringLiteral("X");
  report::Report again;
  ASSERT_TRUE(again.loadFromText(r.saveToText()));
  EXPECT_EQ(again.grid()->columnAt(0)->name, QStringLiteral("新列"));
  // The unknown Chart object keeps its own children, so the whole subtree survives a save and not
  // just its top level.
  EXPECT_EQ(again.unknown.children.at(0).children.at(0).type, QStringLiteral("Series"));
  EXPECT_EQ(again.field(QStringLiteral("自定一"))->unknown.properties.size(), 1u);
  EXPECT_EQ(again.saveToText(), r.saveToText());
}

// A failed load must both report an error and clear the report. None of the earlier content may
// remain, and neither may whatever was parsed before the bad line.
TEST(TemplateText, BrokenTextsFailAndLeaveTheReportEmpty) {
  const char* broken[] = {
      "",
      "   \n",
      "Report\n  Title=x\n",         // no End
      "Report\nEnd\nEnd\n",          // one End too many
      "Report\nEnd\nReport\nEnd\n",  // two roots
      "Title=x\n",                   // property outside an object
      "Page\nEnd\n",                 // not a report
      "Report\n  Unit=inch\nEnd\n",  // unknown unit
      "Report\n  Version=7\nEnd\n",
      "Report\n  Title=\"open\nEnd\n",  // quote not closed
      "Report\n  Title=\"bad \\q escape\"\nEnd\n",
      "Report\n  Title=\"x\"y\nEnd\n",        // text after the closing quote
      "Report\n  =x\nEnd\n",                  // no name
      "Report\n  Title=a\n  Title=b\nEnd\n",  // a known property twice
      "Report\n  Page\n    LeftMargin=abc\n  End\nEnd\n",
      "Report\n  DetailGrid\n    Column\n      Visible=yes\n    End\n  End\nEnd\n",
      "Report\n  ReportHeader\n    BackColor=blue\n  End\nEnd\n",
      "Report\n  ReportHeader\n    Box\n      Kind=Blob\n    End\n  End\nEnd\n",
      "Report\n  ReportHeader\n    Box\n    End\n  End\nEnd\n",  // a box needs its kind
      "Report\n  this is no line\nEnd\n",
  };
  for (const char* t : broken) {
    report::Report r;
    // Filling the report first gives the emptiness checks below their meaning: a fresh report
    // would be empty even if a failed load cleared nothing.
    ASSERT_TRUE(r.loadFromFile(kFixture));
    bool called = false;
    r.events.initialize = [&] { called = true; };
    // Declared inside the loop so that a message left by an earlier text can't satisfy the check
    // for this one.
    QString error;
    EXPECT_FALSE(r.loadFromText(QString::fromUtf8(t), &error)) << t;
    EXPECT_FALSE(error.isEmpty()) << t;
    EXPECT_TRUE(r.isEmpty()) << t;
    EXPECT_EQ(r.grid(), nullptr);
    // The record set still exists after a failed load and can be used without a null check, while
    // the grid is null.
    EXPECT_EQ(r.recordSet()->fieldCount(), 0);
    r.events.initialize();  // events survive a load
    EXPECT_TRUE(called);
  }
}

TEST(TemplateText, LoadResetsEverything) {
  report::Report r;
  ASSERT_TRUE(r.loadFromFile(kFixture));
  // Adds a record so that the count of 0 below shows the load dropped data and not only the
  // design.
  r.recordSet()->append();
  report::RecordSet* before = r.recordSet();  // a viewer may hold it across loads
  ASSERT_TRUE(r.loadFromText(QStringLiteral("Report\nEnd\n")));
  // Loading resets the record set in place. Replacing the object would leave holders of the old
  // pointer dangling.
  EXPECT_EQ(r.recordSet(), before);
  EXPECT_TRUE(r.recordSet()->query_sql.isEmpty());
  // A bare template loads successfully and is still empty, so isEmpty alone can't tell success
  // from failure; the return value does.
  EXPECT_TRUE(r.isEmpty());
  EXPECT_EQ(r.recordSet()->recordCount(), 0);
  // Version and Unit are written even though the loaded text had neither.
  EXPECT_EQ(r.saveToText(), QStringLiteral("Report\n  Version=1\n  Unit=cm\nEnd\n"));
}

// Indentation carries no meaning on loading; nesting follows from the object lines and their End.
// Saving normalises the layout and drops Kind=Text, because it equals the default.
TEST(TemplateText, HandWrittenTextLoadsAndSavesCanonically) {
  // CR LF, tabs, blank lines, defaults written out, other indentation.
  const QString hand = QStringLiteral(
      "Report\r\n\tTitle=清单\r\n\r\n   Parameter\r\n Name=甲\r\n Kind=Text\r\n End\r\nEnd\r\n");
  report::Report r;
  ASSERT_TRUE(r.loadFromText(hand));
  EXPECT_EQ(r.saveToText(), QStringLiteral("Report\n  Version=1\n  Unit=cm\n  Title=清单\n"
                                           "  Parameter\n    Name=甲\n  End\nEnd\n"));
}

// The saved text must stay within GBK and within single lines whatever a value holds, since a raw
// line break or an unencodable character would not survive the file.
TEST(TemplateText, ValuesOfAnyTextSurviveAndStayGbk) {
  const QString values[] = {
      QString(),
      QStringLiteral(" leading"),
      QStringLiteral("trailing "),
      QStringLiteral("\"quoted\""),
      QStringLiteral("a=b&c=d"),
      QStringLiteral("line1\r\nline2\n\tend"),
      QStringLiteral("back\\slash \\n not an escape"),
      QStringLiteral("End"),
      QStringLiteral("中文，全角；"),
      QString(QChar(0x20AC)) + QChar(0x00A0) + QChar(0xFEFF) + QChar(0x1) + QChar(0x7F),
      QString(QChar(0xD83D)),  // a lone surrogate
      QStringLiteral("=x="),
  };
  for (const QString& v : values) {
    report::Report r;
    r.title = v;
    // The value serves as name and value as well as title. "End" is the telling case: as a value
    // it must not be read as the line closing an object.
    r.addParameter(v)->value = v;
    const QString text = r.saveToText();
    bool lossless = false;
    text::gbk_to_qstring(text::qstring_to_gbk(text), &lossless);
    EXPECT_TRUE(lossless) << text.toStdString();
    // A value such as "line1\r\nline2" must have its break escaped; a raw carriage return in a
    // line would show that it was not.
    for (const QString& line : text.split(u'\n')) EXPECT_FALSE(line.contains(u'\r'));
    report::Report back;
    ASSERT_TRUE(back.loadFromText(text)) << text.toStdString();
    EXPECT_EQ(back.title, v);
    EXPECT_EQ(back.parameterAt(0)->name, v);
    // Equal text also covers the parameter's value, which is not compared on its own.
    EXPECT_EQ(back.saveToText(), text);
  }
}

// Shipped templates must already be in the form saving produces, so a hand-edited one fails until
// it is saved canonically.
TEST(TemplateText, EverySeedTemplateRoundTrips) {
  QDir dir(QStringLiteral(GDZC_SOURCE_DIR "/resources/report"));
  const QStringList files = dir.entryList({QStringLiteral("*.grf")}, QDir::Files, QDir::Name);
  for (const QString& name : files) {
    const QString text = read_gbk(dir.filePath(name));
    report::Report r;
    QString error;
    // EXPECT lets the loop go on, so one bad template does not hide the results of the others. An
    // unreadable file arrives as empty text and fails here too.
    EXPECT_TRUE(r.loadFromText(text, &error)) << name.toStdString() << ": " << error.toStdString();
    const QString saved = r.saveToText();
    EXPECT_EQ(saved, text) << name.toStdString() << " is not in canonical form at "
                           << first_difference(saved, text);
  }
}

}  // namespace

namespace {

// A text nested `levels` deep: the report, then unknown objects inside each other.
QString nested_text(int levels) {
  // The report itself counts as the first level, which is why the loop starts at 1. For 3 levels
  // this gives Report, Deep, Deep and then three End lines.
  QString t = QStringLiteral("Report\n");
  for (int i = 1; i < levels; ++i) t += QStringLiteral("Deep\n");
  for (int i = 0; i < levels; ++i) t += QStringLiteral("End\n");
  return t;
}

// Tests both sides of the boundary: exactly the limit loads, and one level more is refused.
TEST(TemplateText, NestingPastTheLimitIsRefusedWithItsReason) {
  report::Report r;
  QString error;
  ASSERT_TRUE(r.loadFromText(nested_text(report::kMaxTemplateDepth), &error))
      << error.toStdString();
  report::Report back;  // what was saved at the limit loads again
  ASSERT_TRUE(back.loadFromText(r.saveToText()));
  // The second depth lies far beyond the limit. A parser recursing once per level with no limit
  // could run out of stack there.
  for (int levels : {report::kMaxTemplateDepth + 1, 200000}) {
    report::Report deep;
    EXPECT_FALSE(deep.loadFromText(nested_text(levels), &error)) << levels;
    EXPECT_TRUE(error.contains(QStringLiteral("嵌套"))) << error.toStdString();
    EXPECT_TRUE(deep.isEmpty());
    // The nested objects are of an unknown kind, so a partly built tree would show up here.
    EXPECT_TRUE(deep.unknown.empty());
  }
}

// Of two objects of a kind that may appear once, the first is the template's and the second is
// kept as unknown, also when the first holds only defaults: saved and loaded again, the template
// is the same.
TEST(TemplateText, ASecondObjectOfAOnceOnlyKindStaysUnknownThroughASave) {
  using Probe = QString (*)(const report::Report&);
  // The probe reads the one property that the second object sets and the first leaves at its
  // default. The lambdas capture nothing, so they convert to plain function pointers.
  struct Case {
    const char* name;
    const char* text;
    Probe probe;
    const char* expected;
  } cases[] = {
      {"two pages", "Report\n Page\n End\n Page\n  PaperWidth=10\n End\nEnd\n",
       [](const report::Report& r) { return QString::number(r.page.paper_width); }, "21"},
      {"two label sheets", "Report\n LabelSheet\n End\n LabelSheet\n  Across=3\n End\nEnd\n",
       [](const report::Report& r) { return QString::number(r.labels.across); }, "0"},
      {"two record sets", "Report\n RecordSet\n End\n RecordSet\n  QuerySQL=select 1\n End\nEnd\n",
       [](const report::Report& r) { return r.recordSet()->query_sql; }, ""},
      {"two title cells",
       "Report\n DetailGrid\n  Column\n   Name=c\n   TitleCell\n   End\n   TitleCell\n"
       "    Text=second\n   End\n  End\n End\nEnd\n",
       [](const report::Report& r) { return r.grid()->columnAt(0)->title.text; }, ""},
      {"two content cells",
       "Report\n DetailGrid\n  Column\n   Name=c\n   ContentCell\n   End\n   ContentCell\n"
       "    DataField=second\n   End\n  End\n End\nEnd\n",
       [](const report::Report& r) { return r.grid()->columnAt(0)->content.data_field; }, ""},
      {"two group headers",
       "Report\n DetailGrid\n  Group\n   GroupHeader\n   End\n   GroupHeader\n    Height=3\n"
       "   End\n  End\n End\nEnd\n",
       [](const report::Report& r) { return QString::number(r.grid()->groupAt(0)->header.height); },
       "0"},
      {"two group footers",
       "Report\n DetailGrid\n  Group\n   GroupFooter\n   End\n   GroupFooter\n    Name=f\n"
       "   End\n  End\n End\nEnd\n",
       [](const report::Report& r) { return r.grid()->groupAt(0)->footer.name; }, ""},
  };
  for (const Case& c : cases) {
    report::Report first;
    QString error;
    ASSERT_TRUE(first.loadFromText(QString::fromUtf8(c.text), &error))
        << c.name << ": " << error.toStdString();
    // Shows that the first object won: with two label sheets the result is 0, not the 3 of the
    // second.
    EXPECT_EQ(c.probe(first), QString::fromUtf8(c.expected)) << c.name;
    const QString saved = first.saveToText();
    report::Report again;
    ASSERT_TRUE(again.loadFromText(saved)) << c.name;
    // This catches a save that skips an object holding only defaults. The second label sheet would
    // then be the only one in the text, be taken as the template's own on reloading, and turn 0
    // into 3.
    EXPECT_EQ(c.probe(again), QString::fromUtf8(c.expected)) << c.name << "\n"
                                                             << saved.toStdString();
    EXPECT_EQ(again.saveToText(), saved) << c.name;
  }
}

}  // namespace

namespace {

// A template saved by an editor in UTF-8 loads as UTF-8; GBK files load exactly as before; bytes
// that are neither are refused with a text that says so.
TEST(TemplateText, FilesInGbkOrUtf8LoadAsTheirEncodingSays) {
  struct Case {
    const char* name;
    // Raw bytes, not a QString, so that a row can hold text in either encoding or in none.
    QByteArray title_bytes;  // the title's bytes in the file
    QByteArray mark;         // bytes before "Report"
    QString title;           // loaded; empty: refused
    QString refusal;         // part of the refusal
  };
  const auto gbk = [](const char* s) { return text::qstring_to_gbk(QString::fromUtf8(s)); };
  // Being decodable is not enough to choose an encoding. The GBK bytes of 邪斜, D0 B0 D0 B1, are
  // also valid UTF-8 for two Cyrillic letters yet must load as GBK, while the 12 UTF-8 bytes of
  // 资产清单 also form GBK pairs yet must load as UTF-8. A byte-order mark settles it: GBK bytes after
  // one are refused, with no fallback to GBK.
  const Case cases[] = {
      {"GBK", gbk("资产领用明细表"), {}, QStringLiteral("资产领用明细表"), {}},
      {"GBK that also reads as UTF-8 (Cyrillic there)", gbk("邪斜"), {}, QStringLiteral("邪斜"), {}},
      {"ASCII", "Assets", {}, QStringLiteral("Assets"), {}},
      {"UTF-8 that is no GBK", "资产领用明细表", {}, QStringLiteral("资产领用明细表"), {}},
      {"UTF-8 that GBK would read as other characters", "资产清单", {},
       QStringLiteral("资产清单"), {}},
      {"UTF-8 with its byte-order mark", "资产清单", "\xEF\xBB\xBF", QStringLiteral("资产清单"), {}},
      {"a byte-order mark over GBK", gbk("资产领用明细表"), "\xEF\xBB\xBF", {},
       QStringLiteral("不是有效的 UTF-8 文本")},
      {"neither", "\xFF\xFE\x80", {}, {}, QStringLiteral("既不是 GBK 也不是 UTF-8")},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QStringLiteral("t.grf"));
    {
      // The inner block closes the file, flushing its bytes before the load opens the same path.
      // Truncate matters because all cases reuse that path and a shorter text would otherwise keep
      // the previous tail.
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.mark + "Report\r\n  Version=1\r\n  Title=" + c.title_bytes + "\r\nEnd\r\n");
    }
    report::Report r;
    QString error;
    const bool loaded = r.loadFromFile(path, &error);
    if (c.title.isEmpty()) {
      EXPECT_FALSE(loaded);
      EXPECT_TRUE(error.contains(c.refusal)) << error.toStdString();
      // The refusal has to name the file as well as the reason.
      EXPECT_TRUE(error.contains(path)) << error.toStdString();
    } else {
      ASSERT_TRUE(loaded) << error.toStdString();
      // For the row with a mark, success also shows that the mark was stripped, as otherwise the
      // first line would not read as "Report".
      EXPECT_EQ(r.title, c.title) << r.title.toStdString();
    }
  }
}

}  // namespace
