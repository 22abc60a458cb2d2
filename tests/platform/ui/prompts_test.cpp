/*
 * Exercises message and input boxes at two levels. The first tests run through ScriptedPrompts,
 * which replies from a prepared list, records what was shown and fails the test for a choice
 * nobody scripted. The later ones swap in the real Qt service and drive its modal boxes from a
 * timer. The service is one global setting, so those tests save the current one and put it back
 * before they end.
 */
#include "platform/ui/prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/scripted_prompts.h"

namespace {

using test_support::ScriptedPrompts;

TEST(Prompts, ScriptedDoubleRecordsAQuestionAndItsAnswer) {
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Yes);
  const ui::Answer a = ui::message_box(QStringLiteral("你真的要退出系统吗？"), ui::Buttons::YesNo,
                                       ui::Icon::Question, QStringLiteral("信息提示"));
  EXPECT_EQ(a, ui::Answer::Yes);
  // Stops before the index access below if nothing was recorded.
  ASSERT_EQ(prompts.shown().size(), 1u);
  const auto& p = prompts.shown()[0];
  EXPECT_FALSE(p.input);
  EXPECT_EQ(p.text, QStringLiteral("你真的要退出系统吗？"));
  EXPECT_EQ(p.title, QStringLiteral("信息提示"));
  EXPECT_EQ(p.icon, ui::Icon::Question);
  EXPECT_EQ(p.buttons, ui::Buttons::YesNo);
  // The record keeps the answer as the label of the button, not as the enum value.
  EXPECT_EQ(p.answer, QStringLiteral("是"));
}

TEST(Prompts, NoTitleShowsTheDefaultCaptionAndOkBoxesNeedNoScript) {
  ScriptedPrompts prompts;
  // A box with only an OK button leaves nothing to decide, so the double answers it without a
  // script.
  EXPECT_EQ(ui::message_box(QStringLiteral("删除失败")), ui::Answer::Ok);
  EXPECT_EQ(prompts.last().title, ui::default_caption());
  EXPECT_EQ(ui::default_caption(), QStringLiteral("固定资产管理系统"));
  EXPECT_EQ(prompts.last().icon, ui::Icon::None);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("删除失败")});
}

TEST(Prompts, InputBoxesAnswerInOrder) {
  ScriptedPrompts prompts;
  // A missing value scripts a cancelled input box. It comes back as std::nullopt, distinct from an
  // empty text, and is recorded as 取消.
  prompts.input(QStringLiteral("财务部")).input(std::nullopt);
  EXPECT_EQ(ui::input_box(QStringLiteral("请输入新部门名称:"), QStringLiteral("新增部门:")),
            QStringLiteral("财务部"));
  EXPECT_EQ(ui::input_box(QStringLiteral("请输入部门名称:"), QStringLiteral("编辑部门:"),
                          QStringLiteral("财务部")),
            std::nullopt);
  ASSERT_EQ(prompts.shown().size(), 2u);
  EXPECT_TRUE(prompts.shown()[1].input);
  EXPECT_EQ(prompts.shown()[1].default_text, QStringLiteral("财务部"));
  EXPECT_EQ(prompts.shown()[1].answer, QStringLiteral("取消"));
}

TEST(Prompts, AnUnscriptedChoiceFailsAndRefuses) {
  // Starts as Yes so that the refusing answer is visibly written by the call: Cancel for an
  // OK/Cancel box, No for a Yes/No box.
  ui::Answer a = ui::Answer::Yes;
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedPrompts prompts;
        a = ui::message_box(QStringLiteral("请确认是否删除该类别?"), ui::Buttons::OkCancel,
                            ui::Icon::Question);
      },
      "no scripted answer");
  EXPECT_EQ(a, ui::Answer::Cancel);
  // A box shown with no double installed at all fails too.
  EXPECT_NONFATAL_FAILURE(a = ui::message_box(QStringLiteral("x"), ui::Buttons::YesNo),
                          "without ScriptedPrompts");
  EXPECT_EQ(a, ui::Answer::No);
}

// The macro accepts exactly one failure, so the rejected answer must not be reported a second time
// as unused when the double is destroyed.
TEST(Prompts, AnAnswerThatIsNoButtonOfTheBoxFails) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedPrompts prompts;
        prompts.answer(ui::Answer::Yes);
        ui::message_box(QStringLiteral("x"), ui::Buttons::OkCancel);
      },
      "is not a button");
}

// The real service: a box with Chinese buttons, answered here by clicking one.
TEST(Prompts, RealMessageBoxHasChineseButtons) {
  ui::PromptService* previous = &ui::prompt_service();
  // A null service selects the real one. The previous service is kept to be restored after the
  // call.
  ui::set_prompt_service(nullptr);
  QStringList buttons;
  QString title;
  // message_box blocks in its own event loop, so the reply has to be queued beforehand. The timer
  // fires once that loop runs, when the box is the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    // Title and labels are read before the click, because the click closes the box.
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == QStringLiteral("否")) b->click();
  });
  const ui::Answer a =
      ui::message_box(QStringLiteral("您需要备份数据吗？"), ui::Buttons::YesNo, ui::Icon::Question);
  ui::set_prompt_service(previous);
  EXPECT_EQ(a, ui::Answer::No);
  EXPECT_EQ(title, QStringLiteral("固定资产管理系统"));
  // Qt arranges the buttons by platform convention, so both lists are sorted and only the set of
  // labels is compared.
  buttons.sort();
  QStringList expected{QStringLiteral("是"), QStringLiteral("否")};
  expected.sort();
  EXPECT_EQ(buttons, expected);
}

// A question with 取消: each button gives its answer; Esc is 取消, never 否.
TEST(Prompts, RealYesNoCancelBoxAnswersByItsButtonsAndEscCancels) {
  struct Case {
    const char* press;  // a button's text, or "" for Esc
    ui::Answer answer;
  } cases[] = {{"是", ui::Answer::Yes},
               {"否", ui::Answer::No},
               {"取消", ui::Answer::Cancel},
               {"", ui::Answer::Cancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    ui::PromptService* previous = &ui::prompt_service();
    ui::set_prompt_service(nullptr);
    QStringList buttons;
    // Capturing by reference works here because message_box does not return before the box is
    // closed, so the locals are still alive when the timer fires.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      if (!*c.press) {
        // The key goes to the box itself rather than to a button, as when a user presses Esc.
        QTest::keyClick(box, Qt::Key_Escape);
        return;
      }
      for (QAbstractButton* b : box->buttons())
        if (b->text() == QString::fromUtf8(c.press)) b->click();
    });
    const ui::Answer a = ui::message_box(QStringLiteral("是否保存对模板的修改？"),
                                         ui::Buttons::YesNoCancel, ui::Icon::Question);
    // Restored in each round, since the next one saves the current service again.
    ui::set_prompt_service(previous);
    EXPECT_EQ(a, c.answer);
    buttons.sort();
    QStringList expected{QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消")};
    expected.sort();
    EXPECT_EQ(buttons, expected);
  }
}

TEST(Prompts, RealInputBoxReturnsTheTypedTextOrCancel) {
  ui::PromptService* previous = &ui::prompt_service();
  ui::set_prompt_service(nullptr);
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->okButtonText(), QStringLiteral("确定"));
    EXPECT_EQ(dlg->cancelButtonText(), QStringLiteral("取消"));
    // The text has to be set before accept(), which closes the dialog and makes its text the
    // result.
    dlg->setTextValue(QStringLiteral("库房"));
    dlg->accept();
  });
  const auto typed =
      ui::input_box(QStringLiteral("请输入新地点名称："), QStringLiteral("新增存放地点："));
  // Queued only after the first box has returned. Queued earlier, it could fire while that box is
  // open and reject it instead.
  QTimer::singleShot(0, [] {
    if (auto* dlg = QApplication::activeModalWidget()) qobject_cast<QDialog*>(dlg)->reject();
  });
  const auto cancelled = ui::input_box(QStringLiteral("请输入命令符"), QStringLiteral("执行"));
  ui::set_prompt_service(previous);
  EXPECT_EQ(typed, QStringLiteral("库房"));
  EXPECT_EQ(cancelled, std::nullopt);
}

}  // namespace
