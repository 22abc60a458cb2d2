/*
 * Tests the report designer at two levels: the document that edits a template's text with undo and
 * redo, and the widget that joins a canvas, an object tree and property editors around it. Objects
 * are addressed by node paths, and results are mostly checked by loading the edited text into a
 * separate report and looking at its boxes, columns and fields. The widget tests act through
 * mouse, keys, editors and actions, then read the edited report, which follows the edits without a
 * save. Editor values are taken when focus leaves and may arrive through the event loop, so the
 * tests move the focus and process events before they check. The last tests add a small database,
 * from which the record set's query supplies the field list.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "platform/db/connection.h"
#include "platform/report/report.h"
#include "platform/report_ui/designer_canvas.h"
#include "platform/report_ui/designer_document.h"
#include "platform/report_ui/designer_properties.h"
#include "platform/report_ui/designer_tree.h"
#include "platform/report_ui/designer_widget.h"
#include "support/scripted_prompts.h"

namespace {

using report::DesignerDocument;
using report::NodePath;

// The tests count on these numbers: the title box starts at left 1, top 0.5, width 4 and height
// 0.8, and the only column is 3 wide. A change here shifts the results expected from the drag, key
// and span tests.
const QString kTemplate = QStringLiteral(
    "Report\n"
    "  Title=资产卡片\n"
    "  RecordSet\n"
    "    QuerySQL=select * from 资产\n"
    "    Field\n"
    "      Name=资产编号\n"
    "    End\n"
    "    Field\n"
    "      Name=资产名称\n"
    "    End\n"
    "  End\n"
    "  ReportHeader\n"
    "    Height=2\n"
    "    Box\n"
    "      Kind=StaticText\n"
    "      Name=标题\n"
    "      Left=1\n"
    "      Top=0.5\n"
    "      Width=4\n"
    "      Height=0.8\n"
    "      Text=固定资产卡片\n"
    "    End\n"
    "  End\n"
    "  DetailGrid\n"
    "    Column\n"
    "      Name=编号\n"
    "      Width=3\n"
    "      TitleCell\n"
    "        Text=编号\n"
    "      End\n"
    "      ContentCell\n"
    "        DataField=资产编号\n"
    "      End\n"
    "    End\n"
    "  End\n"
    "End\n");

// Each step of a path is a kind of object and its zero-based position among siblings of that kind.
// ReportHeader is 0 although a RecordSet stands before it. A path names a place, not an object, so
// it may mean another box after a move or removal.
const NodePath kReport = {{"Report", 0}};
const NodePath kHeader = {{"Report", 0}, {"ReportHeader", 0}};
const NodePath kTitleBox = {{"Report", 0}, {"ReportHeader", 0}, {"Box", 0}};
const NodePath kGrid = {{"Report", 0}, {"DetailGrid", 0}};

// The stored text loads into a report of its own; its first report header's first box.
struct Loaded {
  // The report lives inside this struct, so a box taken from titleBox is valid only as long as the
  // Loaded it came from. A text that fails to load is recorded as a failure, but the test goes on.
  report::Report report;
  explicit Loaded(const QString& text) { EXPECT_TRUE(report.loadFromText(text)); }
  // Null when there is no report header or it has no box, so callers that cannot be sure check the
  // result first.
  report::Box* titleBox() const {
    auto* s = report.reportHeader(0);
    return s && !s->boxes.empty() ? s->boxes[0].get() : nullptr;
  }
};

TEST(DesignerDocument, EditsReachTheTextAndUndoRestoresEachStep) {
  DesignerDocument doc;
  ASSERT_TRUE(doc.load(kTemplate));
  const QString original = doc.text();

  struct Case {
    const char* name;
    std::function<bool(DesignerDocument&)> edit;
    std::function<void(const Loaded&)> check;
    // An edit made of two document calls, such as adding a column and then binding its cell, takes
    // two undos.
    int steps = 1;  // of the undo history
  };
  const Case cases[] = {
      {"text of a box",
       [](DesignerDocument& d) { return d.setProperty(kTitleBox, "Text", "资产标签"); },
       [](const Loaded& l) { EXPECT_EQ(l.titleBox()->text, "资产标签"); }},
      {"font of a box",
       [](DesignerDocument& d) {
         // Both properties go in with one call and make one undo step.
         return d.setProperties(kTitleBox, {{"FontSize", "16"}, {"FontBold", "True"}});
       },
       [](const Loaded& l) {
         EXPECT_EQ(l.titleBox()->font.size, 16);
         EXPECT_TRUE(l.titleBox()->font.bold);
       }},
      {"page of the report, left out of the text while default",
       [](DesignerDocument& d) {
         // The template text has no Page block, yet the path can be edited; the block appears in
         // the text once a value differs from its default.
         return d.setProperty({{"Report", 0}, {"Page", 0}}, "Orientation", "Landscape");
       },
       [](const Loaded& l) {
         EXPECT_EQ(l.report.page.orientation, report::Orientation::Landscape);
       }},
      {"a value with a line break and quotes",
       [](DesignerDocument& d) { return d.setProperty(kTitleBox, "Text", "一\n\"二\""); },
       [](const Loaded& l) { EXPECT_EQ(l.titleBox()->text, "一\n\"二\""); }},
      {"a column bound to a field",
       [](DesignerDocument& d) {
         // addChild returns the new column's path, or nothing when refused. The content cell is
         // reached by lengthening that path, without adding the cell.
         auto c = d.addChild(kGrid, "Column");
         if (!c) return false;
         NodePath cell = *c;
         cell.emplace_back("ContentCell", 0);
         return d.setProperty(cell, "DataField", "资产名称");
       },
       [](const Loaded& l) {
         ASSERT_EQ(l.report.grid()->columnCount(), 2);
         EXPECT_EQ(l.report.grid()->columnAt(1)->content.data_field, "资产名称");
         EXPECT_FALSE(l.report.grid()->columnAt(1)->title.text.isEmpty());
       },
       2},
      {"a parameter, placed where the text keeps parameters",
       [](DesignerDocument& d) { return d.addChild(kReport, "Parameter").has_value(); },
       [](const Loaded& l) { EXPECT_EQ(l.report.parameterCount(), 1); }},
  };
  // All cases share one document, and each ends with its edit redone, so later cases work on the
  // text with the earlier edits in it. A check should therefore look only at what its own edit
  // changed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString before = doc.text();
    ASSERT_TRUE(c.edit(doc));
    EXPECT_NE(doc.text(), before);
    c.check(Loaded(doc.text()));
    Loaded back(doc.text());
    EXPECT_EQ(back.report.saveToText(), doc.text());  // canonical: loads and saves back alike
    const QString after = doc.text();
    // Exactly the stated number of undos must lead back to the text before the edit, and as many
    // redos must restore it character for character.
    for (int i = 0; i < c.steps; ++i) ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.text(), before);
    for (int i = 0; i < c.steps; ++i) ASSERT_TRUE(doc.redo());
    EXPECT_EQ(doc.text(), after);
  }
  while (doc.canUndo()) doc.undo();
  // Every case left its edit in place, so this unwinds the history of the whole table, across the
  // borders between cases.
  EXPECT_EQ(doc.text(), original);
}

TEST(DesignerDocument, RefusedEditsChangeNothing) {
  DesignerDocument doc;
  ASSERT_TRUE(doc.load(kTemplate));
  const QString before = doc.text();
  struct Case {
    const char* name;
    std::function<bool(DesignerDocument&, QString*)> edit;
  };
  const Case cases[] = {
      {"a length that is no number",
       [](DesignerDocument& d, QString* e) { return d.setProperty(kTitleBox, "Left", "abc", e); }},
      {"a second grid",
       [](DesignerDocument& d, QString* e) {
         return d.addChild(kReport, "DetailGrid", e).has_value();
       }},
      {"a column outside the grid",
       [](DesignerDocument& d, QString* e) {
         return d.addChild(kHeader, "Column", e).has_value();
       }},
      {"the report itself", [](DesignerDocument& d, QString* e) { return d.remove(kReport, e); }},
      {"the page, which every report has",
       [](DesignerDocument& d, QString* e) {
         return d.remove({{"Report", 0}, {"Page", 0}}, e);
       }},
      {"an object that is not there",
       [](DesignerDocument& d, QString* e) {
         return d.setProperty({{"Report", 0}, {"PageFooter", 0}}, "Height", "2", e);
       }},
      {"pasting text that is no object",
       [](DesignerDocument& d, QString* e) { return d.paste(kHeader, "hello", e).has_value(); }},
      {"moving the only box up",
       [](DesignerDocument& d, QString* e) { return d.move(kTitleBox, -1, e).has_value(); }},
  };
  // One document serves every case, which works because a refused edit leaves the text alone. It
  // must also leave no undo step behind, or the user would undo something that never happened.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    EXPECT_FALSE(c.edit(doc, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.text(), before);
    EXPECT_FALSE(doc.canUndo());
  }
}

TEST(DesignerDocument, CopyPasteMoveAndRemoveOfBoxes) {
  DesignerDocument doc;
  ASSERT_TRUE(doc.load(kTemplate));
  const QString copied = doc.copy(kTitleBox);
  // The copied text starts at the object's own kind with no indentation, although the box stands
  // two levels deep in the template.
  ASSERT_TRUE(copied.startsWith("Box\n"));
  // Pasted on a box: beside it, after it; on the section: at its end. Each gets its own name.
  auto beside = doc.paste(kTitleBox, copied);
  ASSERT_TRUE(beside);
  EXPECT_EQ(*beside, (NodePath{{"Report", 0}, {"ReportHeader", 0}, {"Box", 1}}));
  auto into_grid_cell =
      doc.paste({{"Report", 0}, {"DetailGrid", 0}, {"Column", 0}, {"TitleCell", 0}}, copied);
  ASSERT_TRUE(into_grid_cell);
  {
    Loaded l(doc.text());
    auto* header = l.report.reportHeader(0);
    ASSERT_EQ(header->boxes.size(), 2u);
    EXPECT_EQ(header->boxes[1]->text, "固定资产卡片");
    EXPECT_EQ(header->boxes[1]->left, 1);
    // The copy keeps text and position but not the name, so that each box can still be told apart
    // by name.
    EXPECT_NE(header->boxes[1]->name, header->boxes[0]->name);
    EXPECT_EQ(l.report.grid()->columnAt(0)->title.boxes.size(), 1u);
  }
  // Original and copy carry the same text so far. The new text shows which of them is at index 0
  // after the move.
  ASSERT_TRUE(doc.setProperty(*beside, "Text", "第二"));
  auto moved = doc.move(*beside, -1);
  ASSERT_TRUE(moved);
  // The same path now finds the pasted box, since the move swapped the two. Removing index 0 then
  // lets the original slide back to that place.
  EXPECT_EQ(doc.property(kTitleBox, "Text"), "第二");
  ASSERT_TRUE(doc.remove(kTitleBox));
  EXPECT_EQ(doc.property(kTitleBox, "Text"), "固定资产卡片");
}

TEST(DesignerDocument, FieldsAndDefaults) {
  DesignerDocument doc;
  ASSERT_TRUE(doc.load(kTemplate));
  EXPECT_EQ(doc.fieldNames(), (QStringList{"资产编号", "资产名称"}));
  EXPECT_EQ(doc.columnNames(), (QStringList{"编号"}));
  // Properties the text leaves out read as their defaults.
  EXPECT_EQ(doc.property({{"Report", 0}, {"Page", 0}}, "PaperWidth"), "21");
  EXPECT_EQ(doc.property(kTitleBox, "FontSize"), "9");
  // setFields replaces the whole list and does not add to it. The rest of the record set, here its
  // query, has to survive.
  ASSERT_TRUE(doc.setFields({"ID", "名称"}));
  EXPECT_EQ(doc.fieldNames(), (QStringList{"ID", "名称"}));
  EXPECT_EQ(doc.property({{"Report", 0}, {"RecordSet", 0}}, "QuerySQL"), "select * from 资产");
}

TEST(DesignerGrid, SnapsToATenthOfACentimetre) {
  // Lengths go to the nearest tenth on both sides of zero: 1.04 falls to 1.0, 1.05 rises to 1.1
  // and -0.26 becomes -0.3.
  const std::pair<double, double> cases[] = {{1.04, 1.0}, {1.05, 1.1}, {-0.26, -0.3}, {0, 0}};
  for (auto [in, out] : cases) EXPECT_DOUBLE_EQ(report::snap_to_grid(in), out) << in;
  EXPECT_EQ(report::length_text(1.1 + 0.2), "1.3");
}

// ------------------------------------------------------------------ the widget

class DesignerWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The report is loaded before the designer gets it, so the designer starts from the template
    // with nothing to undo.
    ASSERT_TRUE(edited.loadFromText(kTemplate));
    designer.resize(1100, 700);
    designer.setReport(&edited);
    designer.show();
    // The window must be shown and active before a test starts. Otherwise setFocus moves no real
    // focus, and editors that hand over their value on losing it would keep it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    designer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&designer));
  }
  // Selection goes through the tree, and the property editors follow it. The assertion leaves only
  // this helper, so the calling test runs on after a failure.
  void select(const NodePath& path) {
    auto* item = designer.tree()->itemFor(path);
    ASSERT_TRUE(item);
    designer.tree()->setCurrentItem(item);
  }
  // Finds an editor among those of the selected object, so select has to come first. A missing one
  // gives null, which passes through the callers' qobject_cast and stops them at their own
  // assertion.
  QWidget* editor(const char* property) {
    QWidget* w = designer.properties()->editor(property);
    EXPECT_TRUE(w) << property;
    return w;
  }
  // Types the text into a multi-line editor; it is taken when the focus leaves.
  void typeText(const char* property, const QString& text) {
    auto* e = qobject_cast<QPlainTextEdit*>(editor(property));
    ASSERT_TRUE(e);
    e->setFocus();
    e->selectAll();
    e->insertPlainText(text);  // as typed (key clicks hold ASCII only)
    // Moving the focus to the canvas ends the input, and the events processed next let the edit
    // reach the document.
    designer.canvas()->setFocus();
    QApplication::processEvents();
  }
  QPoint canvasPoint(QPointF p) { return p.toPoint(); }

  // The order of these members matters: the designer is destroyed first, while the report it edits
  // and the prompts still exist.
  test_support::ScriptedPrompts prompts;
  report::Report edited;
  report::DesignerWidget designer;
};

TEST_F(DesignerWidgetTest, MouseAndPropertyEditsAreSavedAndUndone) {
  const QString original = designer.templateText();
  QSignalSpy saved(&designer, &report::DesignerWidget::saveRequested);
  QSignalSpy posted(&designer, &report::DesignerWidget::editsPosted);

  // Text and font through the property editor.
  select(kTitleBox);
  typeText("Text", "资产标签");
  auto* size = qobject_cast<QDoubleSpinBox*>(editor("FontSize"));
  ASSERT_TRUE(size);
  size->setValue(14);
  // The edit is let through before the next editor is looked up, so each step starts from a
  // settled state.
  QApplication::processEvents();
  auto* bold = qobject_cast<QCheckBox*>(editor("FontBold"));
  ASSERT_TRUE(bold);
  bold->click();
  QApplication::processEvents();

  // Dragged 2 cm right and 0.5 cm down with the mouse, from the box's middle.
  auto* canvas = designer.canvas();
  const double cm = report::DesignerCanvas::kPixelsPerCm;
  QRectF r = canvas->rectOf(kTitleBox);
  ASSERT_TRUE(r.isValid());
  QPoint from = r.center().toPoint();
  QPoint to = from + QPoint(int(std::lround(2 * cm)), int(std::lround(0.5 * cm)));
  QTest::mousePress(canvas, Qt::LeftButton, {}, from);
  QTest::mouseMove(canvas, to);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
  // Resized from the lower right corner by 1 cm in width.
  r = canvas->rectOf(kTitleBox);
  // The press lands two pixels inside the corner, where it takes hold of the size and not the
  // position. The rectangle is read anew because the first drag moved the box.
  QPoint corner = (r.bottomRight() - QPointF(2, 2)).toPoint();
  QTest::mousePress(canvas, Qt::LeftButton, {}, corner);
  QTest::mouseMove(canvas, corner + QPoint(int(std::lround(cm)), 0));
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, corner + QPoint(int(std::lround(cm)), 0));

  // A column bound to a field: added to the grid, its content cell's field chosen.
  select(kGrid);
  auto* add = designer.findChild<QToolButton*>("designerAdd");
  ASSERT_TRUE(add);
  add->menu()->popup(QPoint(0, 0));  // fills the menu with what the grid may hold
  QAction* add_column = add->menu()->findChild<QAction*>("addColumn");
  ASSERT_TRUE(add_column);
  add_column->trigger();
  add->menu()->hide();
  NodePath cell = kGrid;
  // The template has one column, so the added one has index 1.
  cell.emplace_back("Column", 1);
  cell.emplace_back("ContentCell", 0);
  select(cell);
  auto* field = qobject_cast<QComboBox*>(editor("DataField"));
  ASSERT_TRUE(field);
  int at = field->findText("资产名称");
  ASSERT_GE(at, 0);
  field->setCurrentIndex(at);
  // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the test sends
  // the signal itself.
  emit field->activated(at);
  QApplication::processEvents();

  designer.findChild<QAction*>(report::kDesignerSaveActionName)->trigger();
  ASSERT_EQ(saved.count(), 1);
  EXPECT_GT(posted.count(), 0);
  // The edited report holds the edits; its text loads back to the same.
  const QString stored = edited.saveToText();
  // The designer and the edited report must hold the same text after the save.
  EXPECT_EQ(stored, designer.templateText());
  Loaded back(stored);
  report::Box* b = back.titleBox();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->text, "资产标签");
  EXPECT_EQ(b->font.size, 14);
  EXPECT_TRUE(b->font.bold);
  // The mouse moves whole pixels, yet the lengths come out in exact tenths: left 1 + 2 = 3, top
  // 0.5 + 0.5 = 1, width 4 + 1 = 5. The height stays 0.8 because the second drag went only
  // sideways.
  EXPECT_DOUBLE_EQ(b->left, 3.0);
  EXPECT_DOUBLE_EQ(b->top, 1.0);
  EXPECT_DOUBLE_EQ(b->width, 5.0);
  EXPECT_DOUBLE_EQ(b->height, 0.8);
  ASSERT_EQ(back.report.grid()->columnCount(), 2);
  EXPECT_EQ(back.report.grid()->columnAt(1)->content.data_field, "资产名称");
  EXPECT_EQ(back.report.saveToText(), stored);

  while (designer.canUndo())
    designer.findChild<QAction*>(report::kDesignerUndoActionName)->trigger();
  EXPECT_EQ(designer.templateText(), original);
  // Undo reaches the edited report as well, without another save.
  EXPECT_EQ(edited.saveToText(), original);
  designer.redo();
  EXPECT_NE(designer.templateText(), original);
  EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join("\n").toStdString();
}

TEST_F(DesignerWidgetTest, ArrowKeysMoveAndResizeByATenth) {
  select(kTitleBox);
  designer.canvas()->setFocus();
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    // The box as it must be after the row's key. The rows build on each other, so the numbers
    // include all keys before: after right and down it is at 1.1 and 0.6, and left then takes it
    // back to 1.0.
    double left, top, width, height;
  };
  const Case cases[] = {
      {"right", Qt::Key_Right, {}, 1.1, 0.5, 4, 0.8},
      {"down", Qt::Key_Down, {}, 1.1, 0.6, 4, 0.8},
      {"left twice is one step here", Qt::Key_Left, {}, 1.0, 0.6, 4, 0.8},
      {"up", Qt::Key_Up, {}, 1.0, 0.5, 4, 0.8},
      {"shift right widens", Qt::Key_Right, Qt::ShiftModifier, 1.0, 0.5, 4.1, 0.8},
      {"shift up lowers the height", Qt::Key_Up, Qt::ShiftModifier, 1.0, 0.5, 4.1, 0.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row sends a single key. A plain arrow moves the box by 0.1 cm, and with Shift it
    // changes the size by as much.
    QTest::keyClick(designer.canvas(), c.key, c.mods);
    Loaded l(edited.saveToText());
    report::Box* b = l.titleBox();
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->left, c.left);
    EXPECT_DOUBLE_EQ(b->top, c.top);
    EXPECT_DOUBLE_EQ(b->width, c.width);
    EXPECT_DOUBLE_EQ(b->height, c.height);
    // The box stays selected for the next key.
    EXPECT_EQ(designer.tree()->currentPath(), kTitleBox);
  }
}

TEST_F(DesignerWidgetTest, CopyAndPasteOfABox) {
  select(kTitleBox);
  designer.findChild<QAction*>("designerCopy")->trigger();
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Box\n"));
  // With the section selected, the box is pasted at its end, and the selection moves on to the new
  // box.
  select(kHeader);
  designer.findChild<QAction*>("designerPaste")->trigger();
  Loaded l(edited.saveToText());
  auto* header = l.report.reportHeader(0);
  ASSERT_EQ(header->boxes.size(), 2u);
  EXPECT_EQ(header->boxes[1]->text, header->boxes[0]->text);
  EXPECT_EQ(designer.tree()->currentPath(),
            (NodePath{{"Report", 0}, {"ReportHeader", 0}, {"Box", 1}}));
  // Pasting something that is no report object says so and changes nothing.
  const QString before = designer.templateText();
  QApplication::clipboard()->setText("nothing to paste");
  designer.findChild<QAction*>("designerPaste")->trigger();
  EXPECT_EQ(designer.templateText(), before);
  EXPECT_EQ(prompts.last().text, "剪贴板中没有可粘贴的报表对象");
}

TEST_F(DesignerWidgetTest, AnEditGoesToItsObjectWhenAnotherIsSelectedMeanwhile) {
  select(kTitleBox);
  auto* e = qobject_cast<QPlainTextEdit*>(editor("Text"));
  ASSERT_TRUE(e);
  e->setFocus();
  e->selectAll();
  e->insertPlainText("新标题");
  // The click on another object takes the focus first, then selects; the edit follows later.
  designer.canvas()->setFocus();
  select(kHeader);
  // The edit still waits in the event loop. It must find the box it was typed for, although the
  // header is selected by now, and must not pull the selection back.
  QApplication::processEvents();
  Loaded l(edited.saveToText());
  EXPECT_EQ(l.titleBox()->text, "新标题");
  EXPECT_EQ(l.report.reportHeader(0)->name, "");
  EXPECT_EQ(designer.tree()->currentPath(), kHeader);
}

TEST_F(DesignerWidgetTest, SaveTakesTheValueStillInItsEditor) {
  QSignalSpy saved(&designer, &report::DesignerWidget::saveRequested);
  select(kTitleBox);
  auto* name = qobject_cast<QLineEdit*>(editor("Name"));
  ASSERT_TRUE(name);
  name->setFocus();
  name->selectAll();
  name->insert("主标题");  // typed, and the tool bar's button takes no focus
  // Nothing here moves the focus or runs the event loop first, so the name arrives only if the
  // save action fetches it from the editor itself.
  designer.findChild<QAction*>(report::kDesignerSaveActionName)->trigger();
  ASSERT_EQ(saved.count(), 1);
  EXPECT_EQ(Loaded(edited.saveToText()).titleBox()->name, "主标题");
}

TEST_F(DesignerWidgetTest, DeleteKeyOnTheCanvasRemovesTheBoxAndUndoBringsItBack) {
  select(kTitleBox);
  designer.canvas()->setFocus();
  QTest::keyClick(designer.canvas(), Qt::Key_Delete);
  EXPECT_TRUE(Loaded(edited.saveToText()).report.reportHeader(0)->boxes.empty());
  // The selected object is gone, so the selection goes to the section that held it.
  EXPECT_EQ(designer.tree()->currentPath(), kHeader);
  designer.findChild<QAction*>(report::kDesignerUndoActionName)->trigger();
  EXPECT_EQ(Loaded(edited.saveToText()).titleBox()->text, "固定资产卡片");
}

TEST_F(DesignerWidgetTest, ColumnEdgeDraggedChangesItsWidth) {
  NodePath title = kGrid;
  title.emplace_back("Column", 0);
  title.emplace_back("TitleCell", 0);
  QRectF r = designer.canvas()->rectOf(title);
  ASSERT_TRUE(r.isValid());
  const double cm = report::DesignerCanvas::kPixelsPerCm;
  // The press is on the right edge of the title cell, at half its height; that edge is the
  // column's border.
  QPoint edge(int(r.right()), int(r.center().y()));
  QPoint to = edge + QPoint(int(std::lround(1.5 * cm)), 0);
  QTest::mousePress(designer.canvas(), Qt::LeftButton, {}, edge);
  QTest::mouseMove(designer.canvas(), to);
  QTest::mouseRelease(designer.canvas(), Qt::LeftButton, {}, to);
  Loaded l(edited.saveToText());
  // The column was 3 wide and its edge moved by 1.5, so 4.5.
  EXPECT_DOUBLE_EQ(l.report.grid()->columnAt(0)->width, 4.5);
}

TEST_F(DesignerWidgetTest, ABoxPlacedOverGridColumnsIsDrawnOverThem) {
  QString text = kTemplate;
  // Only the title box has this line, so it alone gets the span. With no end column given, it
  // covers just the one it starts from.
  text.replace(QStringLiteral("      Left=1\n"),
               QStringLiteral("      Left=1\n      SpanFrom=编号\n"));
  QString error;
  ASSERT_TRUE(designer.loadTemplateText(text, &error)) << error.toStdString();
  const double cm = report::DesignerCanvas::kPixelsPerCm;
  const QRectF band = designer.canvas()->rectOf(kHeader);
  const QRectF box = designer.canvas()->rectOf(kTitleBox);
  ASSERT_TRUE(box.isValid());
  // Over the one column 编号 (3 cm from the band's left), not at its own Left=1, Width=4.
  EXPECT_NEAR(box.left() - band.left(), 0, 0.01);
  EXPECT_NEAR(box.width(), 3 * cm, 0.01);
}

TEST_F(DesignerWidgetTest, LoadingABrokenTextKeepsTheTemplate) {
  const QString before = designer.templateText();
  QString error;
  // Neither block is closed by an End. The text is refused as a whole, and both the designer and
  // the edited report keep what they had.
  EXPECT_FALSE(designer.loadTemplateText("Report\n  Box\n", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(designer.templateText(), before);
  EXPECT_EQ(edited.saveToText(), before);
  ASSERT_TRUE(designer.loadTemplateText("Report\n  Title=新\nEnd\n", &error));
  EXPECT_EQ(edited.title, "新");
  // Loading a template starts a new history, so undo cannot lead back into the one before.
  EXPECT_FALSE(designer.canUndo());
}

}  // namespace

// The record set's query on a database of its own.
class DesignerQueryTest : public DesignerWidgetTest {
 protected:
  // The database is built first, then the base class loads the template and shows the designer.
  // The report gets its connection last, when it is already loaded.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("gdzc.mdb"));
    QString error;
    ASSERT_TRUE(db::Connection::create(path, QStringLiteral("pw"), &error)) << error.toStdString();
    ASSERT_TRUE(conn.open(path, QStringLiteral("pw")));
    ASSERT_TRUE(conn.execute(QString::fromUtf8(
        "Create Table 资产 ([资产编号] Text(20),[资产名称] Text(50),[原值] money)")));
    ASSERT_TRUE(conn.execute(QString::fromUtf8("insert into 资产 values ('A1','电脑',1000)")));
    DesignerWidgetTest::SetUp();
    edited.setConnection(&conn);
  }
  // Sets the query through the document, not through an editor, so it applies at once and takes no
  // focus. It is an undo step of its own.
  void setQuery(const QString& sql) {
    ASSERT_TRUE(
        designer.document().setProperty({{"Report", 0}, {"RecordSet", 0}}, "QuerySQL", sql));
  }
  // Declared before the connection, so the connection goes first and the folder with its database
  // file is removed after it.
  QTemporaryDir dir;
  db::Connection conn;
};

TEST_F(DesignerQueryTest, FieldsFromQueryTakeItsColumnsByPlainName) {
  // The query names its columns with the alias a, but the fields must be called 资产编号 and 原值
  // without it. They replace the template's list, so 资产名称 drops out.
  setQuery(QString::fromUtf8("select a.资产编号, a.原值 from 资产 a"));
  designer.findChild<QAction*>(report::kDesignerFieldsFromQueryActionName)->trigger();
  EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join("\n").toStdString();
  Loaded l(edited.saveToText());
  ASSERT_EQ(l.report.recordSet()->fieldCount(), 2);
  EXPECT_EQ(l.report.recordSet()->fieldAt(0)->name, "资产编号");
  EXPECT_EQ(l.report.recordSet()->fieldAt(1)->name, "原值");
  // The edited report was not run: it holds no records.
  EXPECT_EQ(edited.recordSet()->recordCount(), 0);
  // One undo brings back the whole former field list; the query set before it is a separate step.
  designer.undo();
  EXPECT_EQ(designer.document().fieldNames(), (QStringList{"资产编号", "资产名称"}));
}

TEST_F(DesignerQueryTest, FailuresOfTheQuerySayWhyAndChangeNothing) {
  struct Case {
    const char* name;
    QString sql;
    QString message_start;
  };
  const Case cases[] = {
      {"no query", QString(), QString::fromUtf8("记录集没有查询语句")},
      {"a table that is not there", QString::fromUtf8("select * from 没有的表"),
       QString::fromUtf8("查询失败：")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setQuery(c.sql);
    // Taken after the query is set, so the comparison shows only what fieldsFromQuery did.
    const QString before = designer.templateText();
    designer.fieldsFromQuery();
    // Only the start of the message is compared, as the reason for a failed query follows it.
    EXPECT_TRUE(prompts.last().text.startsWith(c.message_start))
        << prompts.last().text.toStdString();
    EXPECT_EQ(designer.templateText(), before);
  }
  // The preview of a report whose data cannot be fetched shows the reason, and no window.
  designer.preview();
  // The query on the missing table is still set from the last case, so the preview cannot get its
  // data either.
  EXPECT_FALSE(prompts.last().text.isEmpty());
  EXPECT_EQ(prompts.last().icon, ui::Icon::Warning);
}
