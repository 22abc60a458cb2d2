// The prints of 资产报表 and of the asset card, and the card's audit buttons.

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/data_utilities.h"
#include "core/notice_popup_window.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/asset_card_window.h"
#include "register/asset_launchers.h"
#include "register/asset_list.h"
#include "register/register_fixture.h"
#include "platform/db/recordset.h"
#include "platform/report/page_source.h"
#include "platform/report/pdf.h"
#include "platform/report/report.h"
#include "reporting/print_request.h"
#include "reporting/report_viewer.h"
#include "reporting/report_manager_window.h"
#include "support/modal_script.h"
#include "support/printed_output.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using W = AssetCardWindow;

// A copy of the print request taken while the report manager is open. opened stays false when the
// manager did not appear, which tells a refusal from a request with empty fields.
struct Sent {
  QString code;
  QString sql;
  QString parameter;
  bool opened = false;
};

// The request as the report manager sees it; the manager is closed at once.
void expect_manager(ModalScript& modal, Sent* sent) {
  modal.on<ReportManagerWindow>([sent](ReportManagerWindow* m) {
    // The fields are copied before reject(), because closing the manager empties the request. The
    // handler writes through the caller's pointer, so that Sent has to live until the dialog has
    // been dealt with.
    const PrintRequest& r = print_request();
    *sent = {r.template_code, r.query_sql, r.parameter_text, true};
    m->reject();
  });
}

// Adds an asset whose number contains an apostrophe, so each query built from it has to double the
// quote. The list is loaded last so that it includes this asset.
class PrintsTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    app_context().organisation_name = QStringLiteral("示范单位");
    app_context().can_manage_assets = true;
    exec({QStringLiteral("insert into 固定资产 (资产编号,资产名称,登记日期,清理标志,审核) values "
                         "('O''1','撇号',#2021-1-1#,0,0)"),
          QStringLiteral("insert into 自定数据 (资产编号) values ('O''1')")});
    load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
  }
  // Finds a launcher by its caption. An unknown caption records a failure and returns the first
  // entry, so the calling test can go on with a valid reference.
  const AssetReportLauncher& launcher(const char* caption) {
    int count = 0;
    const AssetReportLauncher* all = asset_report_launchers(&count);
    for (int i = 0; i < count; ++i)
      if (QString::fromUtf8(all[i].caption) == QString::fromUtf8(caption)) return all[i];
    ADD_FAILURE() << caption;
    return all[0];
  }
};

TEST_F(PrintsTest, EachLauncherSendsItsCodeQueryAndParameter) {
  const QString shown = asset_list_state().shown_list_sql;
  // Ticks the first two rows through the report's click event, so the ticks are made by the list's
  // own handler and not written into the records.
  main_asset_list()->report().events.content_cell_click(0, QStringLiteral("CheckBox"));
  main_asset_list()->report().events.content_cell_click(1, QStringLiteral("CheckBox"));
  const QStringList ticked = {QStringLiteral("A001"), QStringLiteral("O'1")};
  // Three sources of the query meet here: the shown list, the ticked rows and the fixed query for
  // due assets. Only the last of these names its parameter 使用单位.
  struct Case {
    const char* caption;
    const char* code;
    QString sql;
    const char* parameter;
  } cases[] = {
      {"固定资产档案表(不分类)", "GDZCLB", shown, "单位名称=示范单位"},
      {"固定资产档案表(部门分类)", "GDZCBMFLB", shown, "单位名称=示范单位"},
      {"固定资产分类存放统计表", "GDZCCFBB", shown, "单位名称=示范单位"},
      {"固定资产到期档案表", "GDZCGQLB", QString::fromUtf8(kDueAssetsSql), "使用单位=示范单位"},
      {"固定资产盘点模板[当前列表]", "GDZCPDB", shown, "单位名称=示范单位"},
      {"固定资产部门卡片", "GDZCDCKP", shown, "单位名称=示范单位"},
      {"固定资产档案卡", "GDZCKP", shown, "单位名称=示范单位"},
      {"固定资产档案卡(选中行)", "GDZCKP", ticked_full_sql(ticked), "单位名称=示范单位"},
      {"固定资产入库单", "GDZCRKD",
       QStringLiteral("select * from 固定资产 where 资产编号 in ('A001','O''1')"),
       "单位名称=示范单位"},
      {"固定资产条码标签", "ZCTMBQ", shown, "单位名称=示范单位"},
      {"固定资产条码标签(选中行)", "ZCTMBQ", ticked_full_sql(ticked), "单位名称=示范单位"},
  };
  // Checks the end of the query against a literal, because the cases below compare with
  // ticked_full_sql() itself and would not notice a mistake inside it.
  EXPECT_TRUE(ticked_full_sql(ticked).endsWith(
      QStringLiteral("where a.资产编号 in  ('A001','O''1')")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ModalScript modal;
    Sent sent;
    // Has to be set up before the command runs, as the manager is modal and the command returns
    // only after it closes.
    expect_manager(modal, &sent);
    ASSERT_TRUE(run_menu_command(QString::fromUtf8(c.caption)));
    EXPECT_EQ(sent.code, QString::fromUtf8(c.code));
    EXPECT_EQ(sent.sql, c.sql);
    EXPECT_EQ(sent.parameter, QString::fromUtf8(c.parameter));
    // The manager empties the request when it closes.
    EXPECT_TRUE(print_request().query_sql.isEmpty());
  }
}

TEST_F(PrintsTest, TheTickedLaunchersTakeTheCurrentRowOrRefuse) {
  // Nothing is ticked in this test, so the current row stands in. Row 1 is O'1, which also puts
  // the quote doubling to use.
  set_main_list_current_row(1);
  {
    ModalScript modal;
    Sent sent;
    expect_manager(modal, &sent);
    run_asset_report(launcher("固定资产入库单"));
    EXPECT_EQ(sent.sql, QStringLiteral("select * from 固定资产 where 资产编号 in ('O''1')"));
  }
  // Without rows there is neither a tick nor a current row to fall back on, so each of the three
  // launchers has to give the message and open no dialog.
  load_main_asset_list(QStringLiteral("select * from 固定资产 where 1=0"));
  for (const char* caption :
       {"固定资产档案卡(选中行)", "固定资产入库单", "固定资产条码标签(选中行)"}) {
    SCOPED_TRACE(caption);
    ScriptedPrompts prompts;
    ModalScript modal;
    run_asset_report(launcher(caption));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("没有行被选中!")});
    EXPECT_TRUE(modal.kinds_shown().isEmpty());
  }
}

TEST_F(PrintsTest, TheDueQueryTakesUndisposedAssetsPastTheirLife) {
  // made() gives the production date for a life of five years: today less five years, shifted by
  // some days. With -1 the life ended yesterday, with 0 it ends today and with 1 tomorrow.
  const QDate today = QDate::currentDate();
  auto made = [today](int days) {
    return QStringLiteral("#") + today.addYears(-5).addDays(days).toString(Qt::ISODate) +
           QStringLiteral("#");
  };
  // The table is emptied first so that only these four can be found. "disposed" has the same date
  // as "past" and differs only in its flag, and "today" marks the limit: an asset is not yet due
  // on the last day of its life.
  exec({QStringLiteral("delete from 固定资产"),
        QStringLiteral("insert into 固定资产 (资产编号,出厂日期,预计使用年限,清理标志) values "
                       "('past',%1,5,0)")
            .arg(made(-1)),
        QStringLiteral("insert into 固定资产 (资产编号,出厂日期,预计使用年限,清理标志) values "
                       "('today',%1,5,0)")
            .arg(made(0)),
        QStringLiteral("insert into 固定资产 (资产编号,出厂日期,预计使用年限,清理标志) values "
                       "('tomorrow',%1,5,0)")
            .arg(made(1)),
        QStringLiteral("insert into 固定资产 (资产编号,出厂日期,预计使用年限,清理标志) values "
                       "('disposed',%1,5,1)")
            .arg(made(-1))});
  // Putting one column in place of the star makes each result row a plain number that can be
  // compared directly.
  EXPECT_EQ(rows(QString::fromUtf8(kDueAssetsSql).replace(u'*', QStringLiteral("资产编号"))),
            QStringList{QStringLiteral("past")});
}

class CardPrintsTest : public PrintsTest {
 protected:
  // Builds a card in the given mode. The mode goes into the window's tag before create_card(), so
  // it is there when the card is set up. The caller owns the card although it has a parent, and Qt
  // takes a deleted child off its parent's list.
  std::unique_ptr<W> card(const char* mode) {
    auto c = std::make_unique<W>(window());
    ui::set_tag(c.get(), QString::fromUtf8(mode));
    c->create_card();
    return c;
  }
};

TEST_F(CardPrintsTest, TheCardPrintsOnlyASavedAsset) {
  // A case has either a message and title or a code and parameter, and the unused pair is null. An
  // empty title is not the same as a null one: it stands for the default caption.
  struct Case {
    const char* number;
    bool label;
    const char* message;
    const char* title;  // "" : the default caption
    const char* code;
    const char* parameter;
  } cases[] = {
      {"", false, "固定资产编号不能为空值，请输入！", "信息提示", nullptr, nullptr},
      {"N9", false, "资产没有保存，不能打印卡片。", "", nullptr, nullptr},
      {"N9", true, "资产没有保存，不能打印条码。", "", nullptr, nullptr},
      {"O'1", false, nullptr, nullptr, "GDZCKP", "单位名称=示范单位"},
      {"O'1", true, nullptr, nullptr, "ZCTMBQ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + (c.label ? " label" : " card"));
    auto w = card("增加");
    ui::control<QLineEdit>(w.get(), W::kNumberBox)->setText(QString::fromUtf8(c.number));
    ScriptedPrompts prompts;
    ModalScript modal;
    Sent sent;
    // Only the cases that print expect the manager. In the refused ones no handler is set and
    // opened has to stay false.
    if (c.code) expect_manager(modal, &sent);
    if (c.label)
      w->print_asset_label();
    else
      w->print_asset_card();
    if (c.message) {
      EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8(c.message)});
      EXPECT_EQ(prompts.last().title,
                *c.title ? QString::fromUtf8(c.title) : ui::default_caption());
      EXPECT_FALSE(sent.opened);
      // A refused case has no code or query to compare, so the checks below do not apply to it.
      continue;
    }
    EXPECT_EQ(sent.code, QString::fromUtf8(c.code));
    EXPECT_EQ(sent.sql, one_asset_print_sql(QStringLiteral("O'1")));
    // Compares the end with a literal, since the line above uses the same function that builds the
    // query. A single apostrophe in the number has to come out doubled.
    EXPECT_TRUE(sent.sql.endsWith(QStringLiteral("a.清理标志=no and   a.资产编号='O''1'")));
    EXPECT_EQ(sent.parameter, QString::fromUtf8(c.parameter));
  }
}

TEST_F(CardPrintsTest, ApprovingAndCancellingOnTheCard) {
  // The audit switch, the user's right and the user's name are set before the card is made. The
  // name is what ends up as the auditor.
  system_settings().audit_enabled = true;
  app_context().can_audit_assets = true;
  app_context().user_name = QStringLiteral("王审");
  auto w = card("修改");
  ASSERT_EQ(ui::control<QLineEdit>(w.get(), W::kNumberBox)->text(), QStringLiteral("A001"));
  // The lambdas look the controls up on each call, so they give the state after the latest step.
  auto label = [&w](const char* name) { return ui::control<QLabel>(w.get(), name)->text(); };
  auto save_enabled = [&w] { return ui::control<QPushButton>(w.get(), W::kSaveButton)->isEnabled(); };
  const QString today = format_date_ymd(QDate::currentDate());
  // The popup carries its text in its tag. The handler copies it and accepts the dialog, without
  // which the approval call would not return.
  auto notice = [](ModalScript& modal, QString* text) {
    modal.on<NoticePopupWindow>([text](NoticePopupWindow* p) {
      *text = ui::tag(p);
      p->accept();
    });
  };
  {
    ModalScript modal;
    QString shown;
    notice(modal, &shown);
    w->approve_asset_on_card();
    EXPECT_EQ(shown, QStringLiteral("信息：资产审核保存成功！"));
  }
  // Both the stored row and the card's labels are checked, as either could be updated without the
  // other. rows() joins the fields with a bar and gives an empty text for a null.
  EXPECT_EQ(rows(QStringLiteral("select 审核,审核人 from 固定资产 where 资产编号='A001'")),
            QStringList{QStringLiteral("True|王审")});
  EXPECT_EQ(label(W::kAuditStateLabel), QStringLiteral("已审核"));
  EXPECT_EQ(label(W::kAuditorLabel), QStringLiteral("王审"));
  EXPECT_EQ(label(W::kAuditDateLabel), today);
  // An approved asset must not be saved from the card. Cancelling the audit below enables the
  // button again.
  EXPECT_FALSE(save_enabled());
  {
    ModalScript modal;
    QString shown;
    notice(modal, &shown);
    w->cancel_asset_audit_on_card();
    EXPECT_EQ(shown, QStringLiteral("信息：取消审核保存成功！"));
  }
  // Cancelling clears the auditor and the date as well as the flag, hence the two empty fields
  // after False.
  EXPECT_EQ(rows(QStringLiteral("select 审核,审核人,审核日期 from 固定资产 where 资产编号='A001'")),
            QStringList{QStringLiteral("False||")});
  EXPECT_EQ(label(W::kAuditStateLabel), QStringLiteral("未审核"));
  EXPECT_TRUE(save_enabled());
  // A refused update changes nothing on the card.
  app_context().user_name = QString(51, u'审');
  // The auditor name of 51 characters set just above makes the update fail. The labels and the
  // save button then have to stay as they were, so the card may change only after the database has
  // accepted the update.
  ScriptedPrompts prompts;
  w->approve_asset_on_card();
  EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("资产审核保存失败！")));
  EXPECT_EQ(label(W::kAuditStateLabel), QStringLiteral("未审核"));
  EXPECT_TRUE(save_enabled());
}

// The archive card's photo box shows the asset's first photo (a PNG under a .jpg name here);
// an asset without one prints without a picture.
TEST_F(PrintsTest, TheArchiveCardPrintsTheAssetsFirstPhoto) {
  QDir().mkpath(path(QStringLiteral("资产照片")));
  QImage photo(60, 40, QImage::Format_RGB32);
  photo.fill(Qt::blue);
  // The explicit format overrides the suffix, so the file holds PNG data and the reader has to go
  // by the content.
  ASSERT_TRUE(photo.save(path(QStringLiteral("资产照片/A001_1.jpg")), "PNG"));
  // A001's stored name belongs to no file made here, yet one image is expected, so the photo has
  // to be found by the asset number. O'1's stored name leads out of the photo folder and has to
  // give no image.
  exec({QStringLiteral("insert into 图片文件 (资产编号,文件名) values ('a001','gone.jpg')"),
        QStringLiteral("insert into 图片文件 (资产编号,文件名) values ('O''1','../A001_1.jpg')")});
  // The run folder is a setting shared by the whole process, so it is put back to empty at the end
  // of the test.
  report::setRunFolder(path(QString()));
  db::Recordset stored(database_handles().connection);
  ASSERT_TRUE(stored.open(QStringLiteral("select 文件 from 报表模板 where 文件名='GDZCKP'")));
  const QString text = stored.text(0);
  stored.close();
  // The numbers go into the SQL text as they stand, so the apostrophe is already doubled in the
  // table.
  const struct {
    const char* number;
    int images;
  } cases[] = {{"A001", 1}, {"O''1", 0}, {"B003", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    ReportViewerRequest request;
    request.template_text = text;
    // Written in lower case to show that the events are attached whatever the case of the code.
    request.template_code = QStringLiteral("gdzckp");
    request.query_sql =
        QStringLiteral("select * from 固定资产 where 资产编号='%1'").arg(QString::fromUtf8(c.number));
    report::Report r;
    QString error;
    ASSERT_TRUE(bind_viewer_request(r, request, database_handles().connection_string, &error))
        << error.toStdString();
    // The events have to be attached after the request is bound and before the export, because the
    // photo is supplied while the pages are being made.
    bind_viewer_report_events(r, request.template_code, {});
    const QString pdf = path(QStringLiteral("card.pdf"));
    ASSERT_TRUE(report::exportPdf(r, pdf, &error)) << error.toStdString();
    // Counting the images in the finished PDF covers the whole way from the photo file to the
    // page.
    EXPECT_EQ(test_support::pdf_image_count(pdf), c.images);
  }
  report::setRunFolder(QString());
}

}  // namespace
}  // namespace register_test
