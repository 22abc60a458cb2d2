/*
 * Drives the report designer, the report manager and the template import as an operator would,
 * against three stored templates. Windows that open modally are handled by callbacks registered
 * before the call that opens them, because that call does not return until they close. Messages,
 * input boxes and file dialogs get their answers from queues filled in advance. The tests then
 * compare the stored rows, the tree and the recorded messages, mostly as exact text, so template
 * texts are built by saving a report rather than written by hand.
 */
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <optional>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/data_utilities.h"
#include "core/main_window.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"
#include "platform/report_ui/designer_document.h"
#include "platform/report_ui/designer_widget.h"
#include "platform/report_ui/print_preview_window.h"
#include "platform/report_ui/print_viewer.h"
#include "platform/text/gbk.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "reporting/preview_data.h"
#include "reporting/report_designer_window.h"
#include "reporting/report_import_window.h"
#include "reporting/report_manager_window.h"
#include "reporting/report_templates.h"
#include "reporting/reporting_fixture.h"
#include "reporting/reporting_parts.h"
#include "support/modal_script.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace reporting_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using ui::Answer;

// Finds a category by its exact text and gives null when the tree has none.
QTreeWidgetItem* category(const ReportDesignerWindow& w, const QString& text) {
  for (int i = 0; i < w.tree()->topLevelItemCount(); ++i)
    if (w.tree()->topLevelItem(i)->text(0) == text) return w.tree()->topLevelItem(i);
  return nullptr;
}

// Accepts a null node, such as a category that was not found, and gives an empty list for it.
QStringList children(const QTreeWidgetItem* node) {
  QStringList out;
  for (int i = 0; node && i < node->childCount(); ++i) out << node->child(i)->text(0);
  return out;
}

QStringList categories(const ReportDesignerWindow& w) {
  QStringList out;
  for (int i = 0; i < w.tree()->topLevelItemCount(); ++i) out << w.tree()->topLevelItem(i)->text(0);
  return out;
}

QTreeWidgetItem* template_node(const ReportDesignerWindow& w, const QString& cat,
                               const QString& name) {
  QTreeWidgetItem* node = category(w, cat);
  if (!node) return nullptr;
  // The templates are read when the category is expanded. Before that its single child is the
  // placeholder, and the search below would find nothing.
  node->setExpanded(true);
  for (int i = 0; i < node->childCount(); ++i)
    if (node->child(i)->text(0) == name) return node->child(i);
  return nullptr;
}

// An ASSERT here ends the helper alone, so a missing button is reported while the calling test
// runs on.
void click(QWidget* window, const char* button) {
  auto* b = ui::control<QPushButton>(window, button);
  ASSERT_NE(b, nullptr) << button;
  QTest::mouseClick(b, Qt::LeftButton);
}

// Another template text: the list with a different title.
QString other_template() {
  // Going through a report and back gives the text in the form the program saves, so it can be
  // compared with a stored row character for character.
  report::Report r;
  r.loadFromText(list_template());
  r.title = QStringLiteral("另一个");
  return r.saveToText();
}

// Adds two templates that share a category and a code, and one that is alone in its category. The
// voucher is added last and so has the highest id, which the import tests use to tell new rows
// from these.
class ReportDesignerTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    card_ = add_template(QStringLiteral("资产卡片"), QStringLiteral("卡片"),
                         QStringLiteral("GDZCKP"), list_template());
    card2_ = add_template(QStringLiteral("资产卡片二"), QStringLiteral("卡片"),
                          QStringLiteral("GDZCKP"), other_template());
    voucher_ = add_template(QStringLiteral("借出凭证"), QStringLiteral("凭证"),
                            QStringLiteral("GDZCJCD"), list_template());
  }
  qint64 card_ = 0, card2_ = 0, voucher_ = 0;
};

TEST_F(ReportDesignerTest, TheTreeListsCategoriesWhoseTemplatesAreReadOnceWhenExpanded) {
  ReportDesignerWindow w;
  EXPECT_EQ(categories(w), (QStringList{"凭证", "卡片"}));
  QTreeWidgetItem* cards = category(w, QStringLiteral("卡片"));
  EXPECT_EQ(children(cards), QStringList{""});  // the placeholder that makes it expandable
  cards->setExpanded(true);
  // Opening the category a second time must not read the templates again, which would list them
  // twice.
  cards->setExpanded(false);
  cards->setExpanded(true);
  EXPECT_EQ(children(cards), (QStringList{"资产卡片", "资产卡片二"}));
  // Expanding a category loads no template; the id stays 0 until a template is selected.
  EXPECT_EQ(w.loaded_id(), 0);
  EXPECT_EQ(w.menu_for(cards)->objectName(), QStringLiteral("分类菜单"));
  EXPECT_EQ(w.menu_for(cards->child(0))->objectName(), QStringLiteral("模板菜单"));
  // There is no menu where there is no node, such as in the empty part of the tree.
  EXPECT_EQ(w.menu_for(nullptr), nullptr);
}

TEST_F(ReportDesignerTest, SelectingATemplateLoadsItsText) {
  ReportDesignerWindow w;
  w.tree()->setCurrentItem(template_node(w, QStringLiteral("卡片"), QStringLiteral("资产卡片二")));
  EXPECT_EQ(w.loaded_id(), card2_);
  // The loaded text is read from the shared report object, the one the designer works on.
  EXPECT_EQ(report_objects().designer_report->saveToText(), other_template());
  // A category node loads nothing.
  w.tree()->setCurrentItem(category(w, QStringLiteral("凭证")));
  // Moving to a category keeps the template loaded before, so the loaded id and the selected node
  // can differ.
  EXPECT_EQ(w.loaded_id(), card2_);
}

TEST_F(ReportDesignerTest, TheHandedOverTemplateIsSelectedWhateverTheManagersLastCategory) {
  // The manager's list ends with a template of another category than the chosen one.
  add_template(QStringLiteral("卡片凭证"), QStringLiteral("凭证"), QStringLiteral("GDZCKP"),
               list_template());
  print_request().template_code = QStringLiteral("GDZCKP");
  ModalScript modal;
  modal.on<ReportManagerWindow>([&](ReportManagerWindow* m) {
    // The manager took its category from the last of the three templates with this code, which is
    // not the category of the chosen one.
    EXPECT_EQ(ui::tag(m->grid()), QStringLiteral("凭证"));
    // Row 1 is the second template with this code, 资产卡片二 in the category 卡片.
    m->grid()->setCurrentCell(1, 0);
    // The designer opens inside this click, so its callback below runs to the end before the
    // manager is closed on the next line.
    click(m, ReportManagerWindow::kDesignButton);
    m->reject();
  });
  modal.on<ReportDesignerWindow>([&](ReportDesignerWindow* d) {
    ASSERT_NE(d->tree()->currentItem(), nullptr);
    EXPECT_EQ(d->tree()->currentItem()->text(0), QStringLiteral("资产卡片二"));
    // The designer had to expand the category itself, or the template would not have a node to
    // select.
    EXPECT_TRUE(category(*d, QStringLiteral("卡片"))->isExpanded());
    EXPECT_EQ(children(category(*d, QStringLiteral("卡片"))),
              (QStringList{"资产卡片", "资产卡片二"}));
    EXPECT_EQ(d->loaded_id(), card2_);
    d->reject();
  });
  open_report_manager();
}

TEST_F(ReportDesignerTest, SavingWritesTheLoadedTemplateWhicheverNodeIsSelected) {
  ScriptedPrompts prompts;
  ReportDesignerWindow w;
  w.tree()->setCurrentItem(template_node(w, QStringLiteral("卡片"), QStringLiteral("资产卡片")));
  // Gives the designer a text that differs from the stored one, so the save leaves a visible trace
  // in the row.
  ASSERT_TRUE(w.designer()->loadTemplateText(other_template()));
  // The selection moves to another category before the save. The row written must be that of the
  // loaded id, not of the selected node.
  w.tree()->setCurrentItem(category(w, QStringLiteral("凭证")));
  w.designer()->save();
  EXPECT_EQ(prompts.texts(), QStringList{"保存成功！"});
  EXPECT_EQ(stored_text(card_), other_template());
  // The voucher belongs to the category selected at the time of the save, and it keeps its text.
  EXPECT_EQ(stored_text(voucher_), list_template());
}

TEST_F(ReportDesignerTest, AnEditIsSavedLoadsBackAndIsUndone) {
  ScriptedPrompts prompts;
  ReportDesignerWindow w;
  w.tree()->setCurrentItem(template_node(w, QStringLiteral("卡片"), QStringLiteral("资产卡片")));
  // The path names the object by type and index: here the report itself.
  ASSERT_TRUE(w.designer()->document().setProperty(
      {{QStringLiteral("Report"), 0}}, QStringLiteral("Title"), QStringLiteral("新标题")));
  w.designer()->save();
  report::Report back;
  ASSERT_TRUE(back.loadFromText(stored_text(card_)));
  EXPECT_EQ(back.title, QStringLiteral("新标题"));
  // The edit can be undone even after it was saved. The second save then writes the old title
  // back, and the row is again equal to the text it started with.
  w.designer()->undo();
  w.designer()->save();
  EXPECT_EQ(stored_text(card_), list_template());
  EXPECT_EQ(prompts.texts(), (QStringList{"保存成功！", "保存成功！"}));
}

// Leaving an edited template asks whether to store the edits: 是 stores them, 否 drops them,
// 取消 stays with them; a template without edits is left without a question.
TEST_F(ReportDesignerTest, LeavingAnEditedTemplateAsksWhetherToSaveIt) {
  // The three ways to leave a template: the Esc key, closing the window, and selecting another
  // template in the tree.
  enum class Leave { Esc, Close, OtherTemplate };
  struct Case {
    const char* name;
    Leave leave;
    bool edited;
    std::optional<Answer> answer;  // nullopt: no question expected
    bool stored;                   // the edit reached the row
    bool stays;                    // the window (or the edited template) is still there
  } cases[] = {
      {"Esc, 是", Leave::Esc, true, Answer::Yes, true, false},
      {"Esc, 否", Leave::Esc, true, Answer::No, false, false},
      {"Esc, 取消", Leave::Esc, true, Answer::Cancel, false, true},
      {"close, 是", Leave::Close, true, Answer::Yes, true, false},
      {"close, 否", Leave::Close, true, Answer::No, false, false},
      {"close, 取消", Leave::Close, true, Answer::Cancel, false, true},
      {"another template, 是", Leave::OtherTemplate, true, Answer::Yes, true, false},
      {"another template, 否", Leave::OtherTemplate, true, Answer::No, false, false},
      {"another template, 取消", Leave::OtherTemplate, true, Answer::Cancel, false, true},
      {"Esc, no edit", Leave::Esc, false, std::nullopt, false, false},
      {"another template, no edit", Leave::OtherTemplate, false, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case answered with 是 stores the new title, so the row is set back before each case.
    ASSERT_TRUE(database_handles().connection->execute(
        QStringLiteral("update [报表模板] set 文件=%1 where id=%2")
            .arg(quote_sql_text(list_template()))
            .arg(card_)));
    // Declared before the window and so destroyed after it; a question asked while the window goes
    // away would still be answered.
    ScriptedPrompts prompts;
    // Without an edit no answer is queued, since no question is expected.
    if (c.answer) prompts.answer(*c.answer);
    ReportDesignerWindow w;
    w.show();
    // The window must really be on screen, because the checks below read its visibility after the
    // key or the close.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTreeWidgetItem* card = template_node(w, QStringLiteral("卡片"), QStringLiteral("资产卡片"));
    w.tree()->setCurrentItem(card);
    ASSERT_EQ(w.loaded_id(), card_);
    if (c.edited) {
      ASSERT_TRUE(w.designer()->document().setProperty(
          {{QStringLiteral("Report"), 0}}, QStringLiteral("Title"), QStringLiteral("新标题")));
    }
    switch (c.leave) {
      case Leave::Esc:
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(w.isVisible(), c.stays);
        break;
      case Leave::Close:
        w.close();
        EXPECT_EQ(w.isVisible(), c.stays);
        break;
      case Leave::OtherTemplate:
        w.tree()->setCurrentItem(
            template_node(w, QStringLiteral("卡片"), QStringLiteral("资产卡片二")));
        // With 取消 both the loaded template and the selection in the tree stay where they were, so
        // the tree has to move its selection back.
        EXPECT_EQ(w.loaded_id(), c.stays ? card_ : card2_);
        EXPECT_EQ(w.tree()->currentItem()->text(0),
                  c.stays ? QStringLiteral("资产卡片") : QStringLiteral("资产卡片二"));
        break;
    }
    // The question comes first; the save message follows only where the edit was stored.
    QStringList expected;
    if (c.answer) expected << QStringLiteral("是否保存对模板的修改？");
    if (c.stored) expected << QStringLiteral("保存成功！");
    EXPECT_EQ(prompts.texts(), expected);
    if (c.answer) {
      EXPECT_EQ(prompts.shown().front().buttons, ui::Buttons::YesNoCancel);
    }
    report::Report back;
    ASSERT_TRUE(back.loadFromText(stored_text(card_)));
    // The title in the row shows whether the edit arrived: it must be there after 是 and absent in
    // the other cases.
    EXPECT_EQ(back.title == QStringLiteral("新标题"), c.stored);
    if (c.stays && c.edited) {
      // What stayed is the edit, and leaving again asks again.
      EXPECT_TRUE(w.designer()->templateText().contains(QStringLiteral("新标题")));
      EXPECT_TRUE(w.is_modified());
    }
    // Hiding does not close the window, so a window that stayed with its edit does not ask again
    // at the end of the case.
    w.hide();
  }
}

// The preview shows the loaded template with the data its printing commands give it and the
// organisation, and none of that reaches the template.
TEST_F(ReportDesignerTest, ThePreviewShowsTheCallersDataAndTheOrganisation) {
  exec(QStringLiteral("insert into 固定资产 (资产编号,资产名称) values ('Z1','台式机')"));
  exec(QStringLiteral("insert into 固定资产 (资产编号,资产名称) values ('Z2','打印机')"));
  app_context().organisation_name = QStringLiteral("测试单位");
  // Selects Z2 alone, so its result cannot be confused with the callers' query, which gives both
  // assets.
  const QString typed = QStringLiteral("select 资产编号,资产名称,备注 from 固定资产 where 资产编号='Z2'");
  struct Case {
    const char* name;
    bool registered;      // the template's callers registered their data
    bool query_in_template;
    QStringList numbers;  // what the preview lists
  } cases[] = {
      {"the callers' query", true, false, {QStringLiteral("Z1"), QStringLiteral("Z2")}},
      {"a query typed into the record set is kept", true, true, {QStringLiteral("Z2")}},
      {"no caller: the organisation only", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before registered. The code is in lower case here and in upper case
    // below, so the third case passes only if the spelling makes no difference.
    set_template_preview_source(QStringLiteral("gdzckp"), {});
    if (c.registered) {
      set_template_preview_source(QStringLiteral("GDZCKP"), [] {
        return TemplatePreviewData{
            QStringLiteral("select 资产编号,资产名称,备注 from 固定资产 order by 资产编号"),
            QStringLiteral("填表人=张三")};
      });
    }
    ReportDesignerWindow w;
    w.tree()->setCurrentItem(template_node(w, QStringLiteral("卡片"), QStringLiteral("资产卡片")));
    ASSERT_EQ(w.loaded_id(), card_);
    if (c.query_in_template) {
      // The path goes from the report to its record set, and the query is typed in as an edit of
      // the template.
      ASSERT_TRUE(w.designer()->document().setProperty(
          {{QStringLiteral("Report"), 0}, {QStringLiteral("RecordSet"), 0}},
          QStringLiteral("QuerySQL"), typed));
    }
    // Taken after the typed query, so the comparison below shows what the preview alone changed.
    const QString before = w.designer()->templateText();
    QStringList numbers;
    QString organisation, filler;
    ModalScript modal;
    modal.on<report::PrintPreviewWindow>([&](report::PrintPreviewWindow* p) {
      report::Report* r = p->viewer()->report();
      ASSERT_NE(r, nullptr);
      const int f = r->recordSet()->fieldIndex(QStringLiteral("资产编号"));
      // The values are copied out inside the callback, while the preview and its report still
      // exist.
      for (int i = 0; i < r->recordSet()->recordCount(); ++i) numbers << r->recordSet()->text(i, f);
      organisation = r->parameter(QStringLiteral("单位名称"))->text();
      filler = r->parameter(QStringLiteral("填表人"))->text();
      p->reject();
    });
    w.designer()->preview();
    EXPECT_EQ(modal.kinds_shown(), QStringList{"report::PrintPreviewWindow"});
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(organisation, QStringLiteral("测试单位"));
    // Without a registered caller the parameter 填表人 stays empty, whereas the organisation is
    // filled in for each of the cases.
    EXPECT_EQ(filler, c.registered ? QStringLiteral("张三") : QString());
    EXPECT_EQ(w.designer()->templateText(), before);
    // The preview does not count as an edit: the template is modified only where the test typed a
    // query.
    EXPECT_EQ(w.is_modified(), c.query_in_template);
    if (c.query_in_template) {
      ScriptedPrompts prompts;
      // The window with the typed query asks before it closes. The answer 否 drops the edit, so the
      // stored template is the same for the next case.
      prompts.answer(Answer::No);
      w.reject();
    }
  }
  // The registration is shared and outlives the window, so it is removed for the tests that
  // follow.
  set_template_preview_source(QStringLiteral("GDZCKP"), {});
}

TEST_F(ReportDesignerTest, SavingWithNothingLoadedChangesNothing) {
  ScriptedPrompts prompts;
  ReportDesignerWindow w;
  // A category is selected, so no row is loaded that a save could write to.
  w.tree()->setCurrentItem(category(w, QStringLiteral("卡片")));
  ASSERT_TRUE(w.designer()->loadTemplateText(other_template()));
  w.designer()->save();
  EXPECT_TRUE(prompts.texts().isEmpty());
  // The three rows still hold the texts from SetUp, in the order they were added.
  EXPECT_EQ(rows(QStringLiteral("select 文件 from [报表模板] order by id")),
            (QStringList{list_template(), other_template(), list_template()}));
}

TEST_F(ReportDesignerTest, DeleteGuardsComeInTheirOrder) {
  struct Case {
    const char* name;
    const char* category;
    const char* node;
    bool load_it;
    std::optional<Answer> answer;
    QStringList texts;
    bool deleted;
  };
  // The last case deletes a row and leaves 卡片 with one template, so it has to come after the cases
  // that need two there. The first two cases are refused before any question is asked and queue no
  // answer.
  const Case cases[] = {
      {"the template being designed",
       "卡片",
       "资产卡片",
       true,
       std::nullopt,
       {"选中模板正在设计中，不允许删除。"},
       false},
      {"the only one of its category",
       "凭证",
       "借出凭证",
       false,
       std::nullopt,
       {"必须保留一个报表模板！"},
       false},
      {"answered no", "卡片", "资产卡片二", false, Answer::No, {"你确定要删除选中模板吗？"}, false},
      {"answered yes",
       "卡片",
       "资产卡片二",
       false,
       Answer::Yes,
       {"你确定要删除选中模板吗？"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPrompts prompts;
    if (c.answer) prompts.answer(*c.answer);
    ReportDesignerWindow w;
    // Selecting the node loads the template, which puts it in use by the designer. In the other
    // cases the node is handed over without being selected.
    if (c.load_it)
      w.tree()->setCurrentItem(
          template_node(w, QString::fromUtf8(c.category), QString::fromUtf8(c.node)));
    QTreeWidgetItem* node =
        template_node(w, QString::fromUtf8(c.category), QString::fromUtf8(c.node));
    ASSERT_NE(node, nullptr);
    // The id is read before the call, because a deletion can take the node with it.
    const qint64 id = node->data(0, Qt::UserRole).toLongLong();
    w.delete_template(node);
    EXPECT_EQ(prompts.texts(), c.texts);
    EXPECT_EQ(rows(QStringLiteral("select id from [报表模板] where id=%1").arg(id)).isEmpty(),
              c.deleted);
    // The tree must agree with the table: the node is gone exactly when the row is.
    EXPECT_EQ(
        children(category(w, QString::fromUtf8(c.category))).contains(QString::fromUtf8(c.node)),
        !c.deleted);
  }
}

TEST_F(ReportDesignerTest, RenameStoresTheNameOrRefusesATooLongOne) {
  ScriptedPrompts prompts;
  // The first name has a single quote, which must reach the row unharmed. The second is 51
  // characters long, one more than the limit of 50.
  prompts.input(QStringLiteral("卡片'新")).input(QString(51, u'长'));
  ReportDesignerWindow w;
  QTreeWidgetItem* node = template_node(w, QStringLiteral("卡片"), QStringLiteral("资产卡片"));
  w.rename_template(node);
  EXPECT_EQ(node->text(0), QStringLiteral("卡片'新"));
  w.rename_template(node);
  // The refused name changes nothing: the node keeps the name from the first call.
  EXPECT_EQ(node->text(0), QStringLiteral("卡片'新"));
  EXPECT_EQ(prompts.texts(), (QStringList{"请输入新的模板名称", "请输入新的模板名称",
                                          "模板名称不能超过50个字符！"}));
  EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("编辑模板名称"));
  // The input box starts with the current name.
  EXPECT_EQ(prompts.shown()[0].default_text, QStringLiteral("资产卡片"));
  EXPECT_EQ(rows(QStringLiteral("select 名称 from [报表模板] where id=%1").arg(card_)),
            QStringList{"卡片'新"});
}

TEST_F(ReportDesignerTest, ExportWritesTheStoredText) {
  const QString file = path(QStringLiteral("卡片.grf"));
  test_support::ScriptedFileDialogs files;
  files.save(file);
  ScriptedPrompts prompts;
  ReportDesignerWindow w;
  w.export_template(template_node(w, QStringLiteral("卡片"), QStringLiteral("资产卡片二")));
  // The dialog proposes the template's name, without an extension.
  EXPECT_EQ(files.last().request.start, QStringLiteral("资产卡片二"));
  EXPECT_EQ(files.last().request.filters,
            (std::vector<ui::FileFilter>{{QStringLiteral("报表文件（*.grf）"), {"*.grf"}}}));
  EXPECT_EQ(prompts.texts(), QStringList{"模板导出成功！"});
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The text is kept as Unicode in the program, but the exported file holds it in GBK.
  EXPECT_EQ(f.readAll(), text::qstring_to_gbk(other_template()));
}

TEST_F(ReportDesignerTest, TheMainMenuOpensTheDesignerWithNoTemplateChosen) {
  const MainWindowHooks saved = main_window_hooks();
  // With empty hooks, just the reporting parts take part in building the menus.
  main_window_hooks() = MainWindowHooks{};
  install_reporting_main_window_parts();
  // Building the menus registers the command that is run below. The hooks are needed for this call
  // alone and are put back right after it.
  main_window_hooks().build_menus_and_toolbars(nullptr);
  main_window_hooks() = saved;
  ModalScript modal;
  modal.on<ReportDesignerWindow>([](ReportDesignerWindow* d) {
    EXPECT_TRUE(ui::tag(d).isEmpty());
    // Opened from the menu, the designer has neither a code handed over nor a template loaded.
    EXPECT_EQ(d->loaded_id(), 0);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("报表设计器"));
    d->reject();
  });
  EXPECT_TRUE(run_menu_command(QStringLiteral("报表模板管理")));
  // Takes the command out of the shared table again, so later tests do not find it.
  set_menu_command(QStringLiteral("报表模板管理"), {});
  EXPECT_EQ(modal.kinds_shown(), QStringList{"ReportDesignerWindow"});
}

// --- the template import ---

class ReportImportTest : public ReportDesignerTest {
 protected:
  // Writes raw bytes, so a test can give GBK text or bytes that are no valid text, and returns the
  // full path.
  QString write_file(const QString& name, const QByteArray& bytes) {
    const QString file = path(name);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return file;
  }
  // The voucher was the last row added in SetUp, so a higher id means an imported row.
  QStringList added() {
    return rows(
        QStringLiteral("select 名称,分类,文件名 from [报表模板] where id>%1").arg(voucher_));
  }
};

TEST_F(ReportImportTest, FromTheMainMenusDesignerTheTemplateTakesTheCodeOfTheSelectedCategory) {
  const QString file =
      write_file(QStringLiteral("新卡片.grf"), text::qstring_to_gbk(other_template()));
  ModalScript modal;
  modal.on<ReportDesignerWindow>([&](ReportDesignerWindow* d) {
    d->tree()->setCurrentItem(
        template_node(*d, QStringLiteral("卡片"), QStringLiteral("资产卡片")));
    // The import window opens inside this call and is finished by its own callback before the tree
    // is checked.
    d->import_template();
    // The new category is in the tree at once.
    EXPECT_EQ(categories(*d), (QStringList{"凭证", "卡片", "新卡片"}));
    d->reject();
  });
  modal.on<ReportImportWindow>([&](ReportImportWindow* w) {
    // The box shows the name of the selected template, not its category.
    EXPECT_EQ(ui::control<QComboBox>(w, ReportImportWindow::kCategoryCombo)->currentText(),
              QStringLiteral("资产卡片"));
    ui::control<QLineEdit>(w, ReportImportWindow::kFileEdit)->setText(file);
    click(w, ReportImportWindow::kImportButton);
  });
  open_report_designer(nullptr, QString());
  // The name and the category both come from the file name; the code comes from the selected
  // template.
  EXPECT_EQ(added(), QStringList{"新卡片|新卡片|GDZCKP"});
}

TEST_F(ReportImportTest, WithNothingSelectedTheOperatorGivesTheCode) {
  const QString file =
      write_file(QStringLiteral("标签.grf"), text::qstring_to_gbk(list_template()));
  ScriptedPrompts prompts;
  // The code is typed in lower case and stored in upper case.
  prompts.input(QStringLiteral("zctmbq"));
  ModalScript modal;
  modal.on<ReportDesignerWindow>([&](ReportDesignerWindow* d) {
    // Nothing is selected in the tree, so there is no code to take over and the import has to ask
    // for one.
    d->import_template();
    d->reject();
  });
  modal.on<ReportImportWindow>([&](ReportImportWindow* w) {
    ui::control<QLineEdit>(w, ReportImportWindow::kFileEdit)->setText(file);
    click(w, ReportImportWindow::kImportButton);
  });
  open_report_designer(nullptr, QString());
  EXPECT_EQ(added(), QStringList{"标签|标签|ZCTMBQ"});
  EXPECT_EQ(prompts.texts(), QStringList{"请输入模板的报表代码"});
}

TEST_F(ReportImportTest, BadInputAddsNoRow) {
  // The extension does not count, so the name that remains is 51 characters long, one over the
  // limit.
  const QString too_long = QString(51, u'长') + QStringLiteral(".grf");
  struct Case {
    const char* name;
    QString file;  // relative; empty: the edit box holds only blanks
    QByteArray bytes;
    QString message;  // the start of the one message shown; empty: none
  };
  const Case cases[] = {
      {"no file name", {}, {}, "没有选择导入文件名！"},
      {"a missing file", "没有.grf", {}, {}},
      {"not a template", "坏.grf", "just some text", "错误代码："},
      {"not GBK text", "乱码.grf", "\xff\xff\xff", "错误代码："},
      {"a name longer than 50", too_long, text::qstring_to_gbk(list_template()),
       "模板名称不能超过50个字符！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Blanks in the edit box must count as no file name.
    QString file = c.file.isEmpty() ? QStringLiteral("   ") : path(c.file);
    // A case without bytes writes no file, which is how the missing file comes to be missing.
    if (!c.bytes.isEmpty()) write_file(c.file, c.bytes);
    print_request().template_code = QStringLiteral("GDZCKP");
    ScriptedPrompts prompts;
    ModalScript modal;
    bool stayed_open = false;
    modal.on<ReportManagerWindow>([&](ReportManagerWindow* m) {
      click(m, ReportManagerWindow::kImportButton);
      m->reject();
    });
    modal.on<ReportImportWindow>([&](ReportImportWindow* w) {
      ui::control<QLineEdit>(w, ReportImportWindow::kFileEdit)->setText(file);
      click(w, ReportImportWindow::kImportButton);
      // Read right after the click: a refused import leaves the window open so that the operator
      // can correct the input.
      stayed_open = w->isVisible();
      w->reject();
    });
    open_report_manager();
    EXPECT_TRUE(stayed_open);
    EXPECT_TRUE(added().isEmpty());
    if (c.message.isEmpty()) {
      // A file that does not exist is refused without a message, and the window simply stays open.
      EXPECT_TRUE(prompts.texts().isEmpty());
    } else {
      ASSERT_EQ(prompts.shown().size(), 1u);
      // The comparison covers just the start, since the text after the error code is not fixed
      // here.
      EXPECT_TRUE(prompts.last().text.startsWith(c.message)) << prompts.last().text.toStdString();
    }
  }
}

TEST_F(ReportImportTest, TheBaseNameIsTheFileNameLessFourCharacters) {
  struct Case {
    const char* path;
    const char* base;
  };
  // The last four characters go, whatever they are. A name ending in .frx1 loses frx1 and keeps
  // its dot, and a name of three characters, such as abc, becomes empty. A dot in a folder's name
  // has no effect.
  const Case cases[] = {
      {"/tmp/r/借出凭证.grf", "借出凭证"},
      {"/tmp/r/借出凭证.GRF", "借出凭证"},
      {"/tmp/r/凭证.txt", "凭证"},
      {"/tmp/r/凭证.frx1", "凭证."},
      {"凭证.grf", "凭证"},
      {"/tmp/r/abc", ""},
      {"/tmp/a.b/长名字", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(template_base_name(QString::fromUtf8(c.path)), QString::fromUtf8(c.base)) << c.path;
}

TEST_F(ReportImportTest, TheComboIsFilledButTheRowTakesTheFilesNameAsItsCategory) {
  const QString file =
      write_file(QStringLiteral("借出凭证.grf"), text::qstring_to_gbk(list_template()));
  print_request().template_code = QStringLiteral("GDZCJCD");
  ModalScript modal;
  modal.on<ReportManagerWindow>([&](ReportManagerWindow* m) {
    click(m, ReportManagerWindow::kImportButton);
    m->reject();
  });
  modal.on<ReportImportWindow>([&](ReportImportWindow* w) {
    auto* combo = ui::control<QComboBox>(w, ReportImportWindow::kCategoryCombo);
    // Opened from the manager, the box shows the report code, while its list holds the categories.
    EXPECT_EQ(combo->currentText(), QStringLiteral("GDZCJCD"));
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{"凭证", "卡片"}));
    // A category is typed in on purpose, to show that the imported row does not take it.
    combo->setEditText(QStringLiteral("卡片"));
    EXPECT_EQ(ui::control<QLineEdit>(w, ReportImportWindow::kFileEdit)->text(),
              QStringLiteral("*"));
    // The dialog's answer is queued before the choose button is clicked, which opens the dialog.
    test_support::ScriptedFileDialogs files;
    files.open(file);
    click(w, ReportImportWindow::kChooseButton);
    EXPECT_EQ(files.last().request.filter, QStringLiteral("模板文件(*.grf)|*.grf"));
    click(w, ReportImportWindow::kImportButton);
  });
  open_report_manager();
  // The name and the category come from the file, and the code is the one the manager was opened
  // with.
  EXPECT_EQ(added(), QStringList{"借出凭证|借出凭证|GDZCJCD"});
}

}  // namespace
}  // namespace reporting_test
