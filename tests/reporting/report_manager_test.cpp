/*
 * Drives the report manager window through its real buttons, with scripted prompts, file dialogs
 * and modal windows taking the place of a user. A test stores templates in the database, puts a
 * template code in the shared print request, creates the window, clicks, and then checks the
 * prompts, the grid and the table rows. The code has to be set before the window exists, and set
 * again before the next window, because closing one empties the request. Scripted answers and
 * modal handlers have to be queued before the click that needs them.
 */
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/data_utilities.h"
#include "platform/report/page_source.h"
#include "platform/report/report.h"
#include "platform/report_ui/print_viewer.h"
#include "platform/report_ui/viewer.h"
#include "platform/text/gbk.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "reporting/report_designer_window.h"
#include "reporting/report_import_window.h"
#include "reporting/report_manager_window.h"
#include "reporting/report_templates.h"
#include "reporting/report_viewer_window.h"
#include "reporting/reporting_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace reporting_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using ui::Answer;

// Finds the button by its control name and sends a real left click. The assertion returns from
// this helper only, so after a missing button the calling test runs on and its later expectations
// fail too.
void click(QWidget* window, const char* button) {
  auto* b = ui::control<QPushButton>(window, button);
  ASSERT_NE(b, nullptr) << button;
  QTest::mouseClick(b, Qt::LeftButton);
}

// Reads column 0 from top to bottom, so comparisons with the result also check the order. Every
// row needs an item in that column, since the pointer is used without a test.
QStringList listed(const ReportManagerWindow& w) {
  QStringList out;
  for (int i = 0; i < w.grid()->rowCount(); ++i) out << w.grid()->item(i, 0)->text();
  return out;
}

// Keeps the ids of the two voucher templates for the tests to query by. Both are 0 until
// store_vouchers runs, so a test that uses them has to call it first.
class ReportManagerTest : public ReportingTest {
 protected:
  // Two templates of the loan voucher's code, stored in mixed case, and one of another code.
  void store_vouchers() {
    // The order of the three inserts matters. The template of the other code lies between the two
    // vouchers, so a listing that ignored the code would show it in the middle. The second voucher
    // goes in last, so a later query for id>second_ finds just the rows that the test itself
    // added.
    first_ = add_template(QStringLiteral("借出凭证"), QStringLiteral("凭证"),
                          QStringLiteral("GdzcJcd"), list_template());
    add_template(QStringLiteral("其他"), QStringLiteral("清单"), QStringLiteral("GDZCLB"),
                 list_template());
    second_ = add_template(QStringLiteral("借出凭证二"), QStringLiteral("凭证二"),
                           QStringLiteral("GDZCJCD"), list_template());
    // Windows created after this call list the vouchers. The all-capitals code also has to match
    // the first template, which is stored as GdzcJcd.
    print_request().template_code = QStringLiteral("GDZCJCD");
  }
  qint64 first_ = 0, second_ = 0;
};

TEST_F(ReportManagerTest, ListsTheCodesTemplatesWhateverTheirLetterCaseInIdOrder) {
  store_vouchers();
  ReportManagerWindow w;
  EXPECT_EQ(listed(w), (QStringList{"借出凭证", "借出凭证二"}));
  EXPECT_EQ(w.grid()->horizontalHeaderItem(0)->text(), QStringLiteral("模板列表"));
  // The first row is selected without any click, so tests that want the second template move the
  // current cell themselves.
  EXPECT_EQ(w.selected_id(), first_);
  // The window's tag files copies; the grid's tag is the designer's category.
  EXPECT_EQ(ui::tag(&w), QStringLiteral("凭证"));
  EXPECT_EQ(ui::tag(w.grid()), QStringLiteral("凭证二"));
}

TEST_F(ReportManagerTest, CommandsWithoutASelectableTemplateAreRefusedWithAMessage) {
  struct Case {
    const char* name;
    int templates;
    const char* button;
    QStringList texts;
  };
  // The texts are the prompts expected in order. An empty list means that the click shows nothing
  // at all, which is how design and export behave when there is no template.
  const Case cases[] = {
      {"delete of an empty list", 0, ReportManagerWindow::kDeleteButton, {"请选择一个模板！"}},
      {"display of an empty list", 0, ReportManagerWindow::kDisplayButton, {"请选择一个模板！"}},
      {"preview of an empty list", 0, ReportManagerWindow::kPreviewButton, {"请选择一个模板！"}},
      {"rename of an empty list", 0, ReportManagerWindow::kRenameButton, {"请选择一个模板！"}},
      {"copy of an empty list",
       0,
       ReportManagerWindow::kCopyButton,
       {"请选择一个做为底稿的模板！"}},
      {"design of an empty list", 0, ReportManagerWindow::kDesignButton, {}},
      {"export of an empty list", 0, ReportManagerWindow::kExportButton, {}},
      {"delete of the only template",
       1,
       ReportManagerWindow::kDeleteButton,
       {"必须保留一个报表模板！"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so each starts from an empty table and adds the number of rows
    // it names.
    exec(QStringLiteral("delete from [报表模板]"));
    for (int i = 0; i < c.templates; ++i)
      add_template(QStringLiteral("唯一"), QStringLiteral("类"), QStringLiteral("GDZCJC"),
                   list_template());
    print_request().template_code = QStringLiteral("GDZCJC");
    // Made anew for each case, so texts() holds this case's prompts alone. Being declared before
    // the window, it is also destroyed after it.
    ScriptedPrompts prompts;
    ReportManagerWindow w;
    click(&w, c.button);
    EXPECT_EQ(prompts.texts(), c.texts);
    for (const auto& p : prompts.shown()) EXPECT_EQ(p.icon, ui::Icon::Information);
    // The count is unchanged in every case, so a refused delete has left the only template in
    // place and a refused copy has added none.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from [报表模板]")),
              QStringList{QString::number(c.templates)});
  }
}

TEST_F(ReportManagerTest, CopyFilesTheSelectedTextUnderTheFirstCategoryAndTheRequestCode) {
  store_vouchers();
  ScriptedPrompts prompts;
  prompts.input(QStringLiteral("新凭证"));
  ReportManagerWindow w;
  // Selects the second template, whose category differs from the first one's, so the source of the
  // copy's category can be told apart below.
  w.grid()->setCurrentCell(1, 0);
  click(&w, ReportManagerWindow::kCopyButton);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.last().text, QStringLiteral("请输入新的模板名称"));
  EXPECT_EQ(prompts.last().title, QStringLiteral("编辑模板名称"));
  // The suggested name is the selected template's own, which shows that the copy starts from row 1
  // and not from the first row.
  EXPECT_EQ(prompts.last().default_text, QStringLiteral("借出凭证二"));
  const QStringList added =
      rows(QStringLiteral("select 名称,分类,文件名 from [报表模板] where id>%1").arg(second_));
  // rows() joins the columns with a bar. The category is 凭证, from the first template, although the
  // copied one is filed under 凭证二.
  EXPECT_EQ(added, QStringList{"新凭证|凭证|GDZCJCD"});
  EXPECT_EQ(listed(w).last(), QStringLiteral("新凭证"));
  EXPECT_EQ(rows(QStringLiteral("select 文件 from [报表模板] where 名称='新凭证'")),
            QStringList{list_template()});
}

TEST_F(ReportManagerTest, CopyAddsNothingOnCancelAnEmptyTextOrATooLongName) {
  struct Case {
    const char* name;
    // No value stands for a cancelled prompt, which is different from an entered text.
    std::optional<QString> typed;
    bool empty_text;
    QStringList texts;
  };
  // An empty template text is noticed only after the name has been asked for, and then nothing is
  // added and no message follows. The name of 51 characters is one over the limit and gets a
  // second prompt.
  const Case cases[] = {
      {"cancelled", std::nullopt, false, {"请输入新的模板名称"}},
      {"empty template text", QStringLiteral("空"), true, {"请输入新的模板名称"}},
      {"51 characters",
       QString(51, u'名'),
       false,
       {"请输入新的模板名称", "模板名称不能超过50个字符！"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("delete from [报表模板]"));
    add_template(QStringLiteral("底稿"), QStringLiteral("类"), QStringLiteral("GDZCJC"),
                 c.empty_text ? QString() : list_template());
    print_request().template_code = QStringLiteral("GDZCJC");
    ScriptedPrompts prompts;
    prompts.input(c.typed);
    ReportManagerWindow w;
    click(&w, ReportManagerWindow::kCopyButton);
    EXPECT_EQ(prompts.texts(), c.texts);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from [报表模板]")), QStringList{"1"});
  }
}

// The accepted side of the limit: 50 characters pass, where the case above refuses 51.
TEST_F(ReportManagerTest, CopyTakesAFiftyCharacterName) {
  store_vouchers();
  ScriptedPrompts prompts;
  prompts.input(QString(50, u'名'));
  ReportManagerWindow w;
  click(&w, ReportManagerWindow::kCopyButton);
  EXPECT_EQ(rows(QStringLiteral("select 名称 from [报表模板] where id>%1").arg(second_)),
            QStringList{QString(50, u'名')});
}

// The limit counts characters: one outside the basic plane is one, though it takes two UTF-16
// units, for a copy (a new row) as for a rename.
TEST_F(ReportManagerTest, FiftyCharactersOutsideTheBasicPlaneAreAName) {
  struct Case {
    const char* name;
    QString typed;
    bool taken;
  };
  const QString wide = QStringLiteral("\U00020000");  // a CJK character beyond the basic plane
  QString fifty_wide, fifty_one_wide;
  for (int i = 0; i < 50; ++i) fifty_wide += wide;
  fifty_one_wide = fifty_wide + wide;
  // Counting UTF-16 units would give 100 for the first name and 51 for the second, and refuse
  // both. Counted as characters they are 50 each and fit, while the third is 51 characters in 102
  // units.
  const Case cases[] = {
      {"50 beyond the basic plane", fifty_wide, true},
      {"49 and one emoji", QString(49, u'名') + QStringLiteral("\U0001F600"), true},
      {"51 beyond the basic plane", fifty_one_wide, false},
  };
  for (const char* button : {ReportManagerWindow::kCopyButton, ReportManagerWindow::kRenameButton}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(button) + ": " + c.name);
      exec(QStringLiteral("delete from [报表模板]"));
      add_template(QStringLiteral("底稿"), QStringLiteral("类"), QStringLiteral("GDZCJC"),
                   list_template());
      print_request().template_code = QStringLiteral("GDZCJC");
      ScriptedPrompts prompts;
      prompts.input(c.typed);
      ReportManagerWindow w;
      click(&w, button);
      const QStringList expected_texts =
          c.taken ? QStringList{"请输入新的模板名称"}
                  : QStringList{"请输入新的模板名称", "模板名称不能超过50个字符！"};
      EXPECT_EQ(prompts.texts(), expected_texts);
      // Looks for the typed name itself, so one check serves both buttons: a copy adds a row with
      // that name, a rename changes the existing row to it, and a refusal leaves none.
      EXPECT_EQ(rows(QStringLiteral("select count(*) from [报表模板] where 名称=") +
                     quote_sql_text(c.typed)),
                QStringList{c.taken ? "1" : "0"});
    }
  }
}

// A single quote ends a text literal in SQL, so the name survives only if the update passes it on
// properly. It is read back from the grid and from the table, and the grid shows it without the
// window being reopened.
TEST_F(ReportManagerTest, RenameStoresTheNameWithItsQuote) {
  store_vouchers();
  ScriptedPrompts prompts;
  prompts.input(QStringLiteral("王'凭证"));
  ReportManagerWindow w;
  click(&w, ReportManagerWindow::kRenameButton);
  EXPECT_EQ(listed(w).first(), QStringLiteral("王'凭证"));
  EXPECT_EQ(rows(QStringLiteral("select 名称 from [报表模板] where id=%1").arg(first_)),
            QStringList{"王'凭证"});
  EXPECT_EQ(prompts.texts(), QStringList{"请输入新的模板名称"});
}

TEST_F(ReportManagerTest, RenameRefusedOrCancelledKeepsTheName) {
  store_vouchers();
  // The first answer cancels the prompt, the second is one character over the limit. Neither may
  // change the grid or the stored row.
  const std::optional<QString> answers[] = {std::nullopt, QString(51, u'x')};
  for (const std::optional<QString>& typed : answers) {
    print_request().template_code = QStringLiteral("GDZCJCD");  // the last window emptied it
    ScriptedPrompts prompts;
    prompts.input(typed);
    ReportManagerWindow w;
    click(&w, ReportManagerWindow::kRenameButton);
    EXPECT_EQ(listed(w).first(), QStringLiteral("借出凭证"));
    EXPECT_EQ(rows(QStringLiteral("select 名称 from [报表模板] where id=%1").arg(first_)),
              QStringList{"借出凭证"});
  }
}

TEST_F(ReportManagerTest, DeleteAsksAndRemovesTheSelectedTemplateOnYesOnly) {
  store_vouchers();
  {
    // The inner block destroys the first window and its prompts before the second round, which
    // therefore needs the template code set again.
    ScriptedPrompts prompts;
    prompts.answer(Answer::No);
    ReportManagerWindow w;
    click(&w, ReportManagerWindow::kDeleteButton);
    EXPECT_EQ(prompts.last().text, QStringLiteral("你确定要删除选中模板吗？"));
    EXPECT_EQ(prompts.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(prompts.last().icon, ui::Icon::Question);
    EXPECT_EQ(listed(w).size(), 2);
  }
  print_request().template_code = QStringLiteral("GDZCJCD");
  ScriptedPrompts prompts;
  prompts.answer(Answer::Yes);
  ReportManagerWindow w;
  // Deletes the second row, so the first template has to survive and the check below can tell the
  // selected row from the default one.
  w.grid()->setCurrentCell(1, 0);
  click(&w, ReportManagerWindow::kDeleteButton);
  EXPECT_EQ(listed(w), QStringList{"借出凭证"});
  EXPECT_TRUE(rows(QStringLiteral("select id from [报表模板] where id=%1").arg(second_)).isEmpty());
  // The tags stay as they were listed.
  EXPECT_EQ(ui::tag(w.grid()), QStringLiteral("凭证二"));
}

TEST_F(ReportManagerTest, ExportWritesTheGbkBytesAndImportFilesThemBackUnchanged) {
  store_vouchers();
  const QString text = stored_text(second_);
  // The file is deliberately named unlike the exported template, 借出凭证二, so that the import below
  // shows where the new name comes from.
  const QString file = path(QStringLiteral("借出凭证"));
  {
    test_support::ScriptedFileDialogs files;
    files.save(file);  // no extension: the dialog adds its default one
    ScriptedPrompts prompts;
    ReportManagerWindow w;
    w.grid()->setCurrentCell(1, 0);
    click(&w, ReportManagerWindow::kExportButton);
    EXPECT_EQ(prompts.texts(), QStringList{"模板导出成功！"});
    EXPECT_EQ(files.last().request.title, QStringLiteral("导出报表模板文件"));
    EXPECT_EQ(files.last().request.start, QStringLiteral("借出凭证二"));
    EXPECT_EQ(files.last().request.default_suffix, QStringLiteral("grf"));
    EXPECT_EQ(files.last().request.filters,
              (std::vector<ui::FileFilter>{{QStringLiteral("报表文件（*.grf）"), {"*.grf"}}}));
  }
  QFile written(file + QStringLiteral(".grf"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // Compares raw bytes, so a different encoding or an added byte order mark would fail here.
  EXPECT_EQ(written.readAll(), text::qstring_to_gbk(text));
  written.close();

  print_request().template_code = QStringLiteral("GDZCJCD");
  ScriptedPrompts prompts;
  ModalScript modal;
  QStringList shown;
  // Runs while the manager is open. The click on import brings up the import window, whose handler
  // below runs inside that click, so the list read afterwards already holds the new row. It is
  // kept in a variable outside the handler because the window is closed before the checks.
  modal.on<ReportManagerWindow>([&](ReportManagerWindow* w) {
    click(w, ReportManagerWindow::kImportButton);
    shown = listed(*w);
    w->reject();
  });
  modal.on<ReportImportWindow>([&](ReportImportWindow* w) {
    ui::control<QLineEdit>(w, ReportImportWindow::kFileEdit)->setText(file + ".grf");
    click(w, ReportImportWindow::kImportButton);
  });
  open_report_manager();
  EXPECT_TRUE(prompts.texts().isEmpty());
  EXPECT_EQ(shown, (QStringList{"借出凭证", "借出凭证二", "借出凭证"}));
  const QStringList added =
      rows(QStringLiteral("select 名称,分类,文件名 from [报表模板] where id>%1").arg(second_));
  // Name and category both equal the file's name without its extension. The first template already
  // bears that name, so a duplicate name is accepted.
  EXPECT_EQ(added, QStringList{"借出凭证|借出凭证|GDZCJCD"});
  EXPECT_EQ(rows(QStringLiteral("select 文件 from [报表模板] where id>%1").arg(second_)),
            QStringList{text});
}

TEST_F(ReportManagerTest, ExportFailureAndCancelSaySoOrNothing) {
  store_vouchers();
  // The first target lies in a folder that does not exist, so writing fails and a message is
  // expected. The empty string marks the cancelled dialog, after which nothing is shown.
  for (const QString& target : {path(QStringLiteral("no/such/folder/x.grf")), QString()}) {
    print_request().template_code = QStringLiteral("GDZCJCD");
    test_support::ScriptedFileDialogs files;
    if (target.isEmpty())
      files.cancel();
    else
      files.save(target);
    ScriptedPrompts prompts;
    ReportManagerWindow w;
    click(&w, ReportManagerWindow::kExportButton);
    EXPECT_EQ(prompts.texts(), target.isEmpty() ? QStringList{} : QStringList{"模板导出失败！"});
  }
}

TEST_F(ReportManagerTest, ClosingEmptiesEveryFieldOfTheRequest) {
  store_vouchers();
  // A reference to the shared request, so the checks after the window has closed read its current
  // state. Each field gets a value first, since one that began empty would prove nothing.
  PrintRequest& r = print_request();
  r.parameter_text = QStringLiteral("填表人=管理员");
  r.query_sql = QStringLiteral("select * from 固定资产");
  r.records_text = QStringLiteral("资产编号=1");
  r.records = {{{QStringLiteral("资产编号"), QStringLiteral("2")}}};
  ModalScript modal;
  modal.on<ReportManagerWindow>([](ReportManagerWindow* w) {
    // The code is still there while the window is open; the emptying belongs to closing.
    EXPECT_EQ(print_request().template_code, QStringLiteral("GDZCJCD"));
    click(w, ReportManagerWindow::kLeaveButton);
  });
  open_report_manager();
  EXPECT_TRUE(r.template_code.isEmpty());
  EXPECT_TRUE(r.parameter_text.isEmpty());
  EXPECT_TRUE(r.query_sql.isEmpty());
  EXPECT_TRUE(r.records_text.isEmpty());
  EXPECT_TRUE(r.records.empty());
}

TEST_F(ReportManagerTest, TheViewerGetsTheRecordsAndNotTheSqlWhenBothAreSet) {
  store_vouchers();
  // This row would turn up in the viewer if the query were run, and the row count of 2 below would
  // not hold.
  exec(QStringLiteral("insert into 固定资产 (资产编号,资产名称) values ('SQL1','不该显示')"));
  PrintRequest& r = print_request();
  r.parameter_text = QStringLiteral("填表人=管理员");
  r.query_sql = QStringLiteral("select * from 固定资产");
  // One record per line, with its fields parted by an ampersand: this text gives two records of
  // two fields each.
  r.records_text = QStringLiteral("资产编号=A1&资产名称=电脑\r\n资产编号=A2&资产名称=打印机");
  ModalScript modal;
  modal.on<ReportViewerWindow>([&](ReportViewerWindow* v) {
    const ReportViewerRequest& q = report_viewer_request();
    EXPECT_EQ(q.mode, 1);
    EXPECT_TRUE(q.query_sql.isEmpty());
    EXPECT_TRUE(q.connection_text.isEmpty());
    EXPECT_EQ(q.parameter_text, r.parameter_text);
    EXPECT_EQ(q.template_text, stored_text(first_));
    EXPECT_EQ(v->displayViewer()->rowCount(), 2);
    // Record indexes start at 0, so row 1 is the second line of the text, the printer.
    report::Report& rep = *report_objects().viewer_report;
    EXPECT_EQ(rep.recordSet()->text(1, rep.recordSet()->fieldIndex(QStringLiteral("资产名称"))),
              QStringLiteral("打印机"));
    EXPECT_EQ(rep.parameter(QStringLiteral("填表人"))->text(), QStringLiteral("管理员"));
    // Closes the viewer from inside its handler, which lets the click that opened it return.
    v->run_viewer_toolbar_command(QStringLiteral("离开"));
  });
  ReportManagerWindow w;
  click(&w, ReportManagerWindow::kDisplayButton);
  // Shows that the handler ran. Without this check, a viewer that never opened would skip all the
  // expectations inside it and the test would pass.
  EXPECT_EQ(modal.kinds_shown(), QStringList{"ReportViewerWindow"});
  // The request stays as it was while the manager is open.
  EXPECT_FALSE(r.query_sql.isEmpty());
}

TEST_F(ReportManagerTest, PreviewOpensTheViewerInPrintModeWithTheSql) {
  store_vouchers();
  exec(QStringLiteral("insert into 固定资产 (资产编号,资产名称) values ('A1','电脑')"));
  // No records are set here, so the query and the connection string reach the viewer, unlike in
  // the test above where the records displace them.
  print_request().query_sql = QStringLiteral("select * from 固定资产");
  ModalScript modal;
  modal.on<ReportViewerWindow>([&](ReportViewerWindow* v) {
    // Preview opens the viewer in mode 2, where the display button uses mode 1.
    EXPECT_EQ(v->mode(), 2);
    EXPECT_EQ(report_viewer_request().query_sql, QStringLiteral("select * from 固定资产"));
    EXPECT_EQ(report_viewer_request().connection_text, database_handles().connection_string);
    EXPECT_EQ(report_objects().viewer_report->recordSet()->recordCount(), 1);
    v->reject();
  });
  ReportManagerWindow w;
  click(&w, ReportManagerWindow::kPreviewButton);
  EXPECT_EQ(modal.kinds_shown(), QStringList{"ReportViewerWindow"});
}

TEST_F(ReportManagerTest, PreviewOfALoanVoucherShowsTheRequestsRecordsOnPages) {
  store_vouchers();
  print_request().parameter_text = QStringLiteral("填表人=管理员");
  print_request().records_text = QStringLiteral("资产编号=A1&资产名称=电脑");
  ModalScript modal;
  modal.on<ReportViewerWindow>([&](ReportViewerWindow* v) {
    auto* pv = qobject_cast<report::PrintViewer*>(v->printViewer());
    // The cast gives null if the viewer's widget is of another type. The assertion then leaves
    // only this handler, not the whole test.
    ASSERT_NE(pv, nullptr);
    EXPECT_TRUE(pv->isRunning());
    ASSERT_NE(pv->pageSource(), nullptr);
    // Asks for the first page, so the check covers a page actually being produced and not just the
    // data being loaded.
    EXPECT_TRUE(pv->pageSource()->ensurePage(0));
    const report::Report& r = *report_objects().viewer_report;
    EXPECT_EQ(r.recordSet()->recordCount(), 1);
    EXPECT_EQ(r.recordSet()->text(0, r.recordSet()->fieldIndex(QStringLiteral("资产名称"))),
              QStringLiteral("电脑"));
    v->run_viewer_toolbar_command(QStringLiteral("离开"));
  });
  ReportManagerWindow w;
  click(&w, ReportManagerWindow::kPreviewButton);
  EXPECT_EQ(modal.kinds_shown(), QStringList{"ReportViewerWindow"});
}

TEST_F(ReportManagerTest, DesignOpensTheDesignerWithTheSelectedTemplateLoaded) {
  store_vouchers();
  ModalScript modal;
  modal.on<ReportDesignerWindow>([&](ReportDesignerWindow* d) {
    // The designer carries the template's id as text in its tag and as a number once loaded. Both
    // have to be those of the second row, which was selected before the click.
    EXPECT_EQ(ui::tag(d), QString::number(second_));
    EXPECT_EQ(d->loaded_id(), second_);
    d->reject();
  });
  ReportManagerWindow w;
  w.grid()->setCurrentCell(1, 0);
  click(&w, ReportManagerWindow::kDesignButton);
  EXPECT_EQ(modal.kinds_shown(), QStringList{"ReportDesignerWindow"});
}

}  // namespace
}  // namespace reporting_test
