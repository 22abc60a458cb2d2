// The employee card: its checks, the asset move after a department change, the résumé print
// and the photo that must lie inside the run folder.

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <QTableWidget>
#include <QTreeWidget>

#include "core/notice_popup_window.h"
#include "platform/ui/form.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"
#include "reference/department_employee_window.h"
#include "reference/employee_card_window.h"
#include "reference/employee_search_window.h"
#include "reference_fixture.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"
#include "support/modal_script.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace reference_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedFileDialogs;
using test_support::ScriptedPrompts;
using C = EmployeeCardWindow;

// Fixture with a second employee, E002, in the same department as E001. That gives the card a
// number it can clash with and a row that can be edited.
class EmployeeCardTest : public ReferenceTest {
 protected:
  void SetUp() override {
    ReferenceTest::SetUp();
    exec({QStringLiteral("insert into 员工 (编号,姓名,部门名称) values ('E002','李四','办公室')")});
  }
  // Reads the row's ID by its number. If no row matches, value(0) gives an empty string and the
  // result is 0, the ID the tests pass for a new employee.
  qint64 id_of(const char* number) {
    return rows(QStringLiteral("select ID from 员工 where 编号='") + QString::fromUtf8(number) + u'\'')
        .value(0)
        .toLongLong();
  }
  // Sets the box from code, as if the field were already filled in.
  static void type(C& c, const char* box, const QString& text) {
    ui::control<QLineEdit>(&c, box)->setText(text);
  }
};

// Each case breaks one rule or more, and the message tells which check came first. Nothing may be
// written in any of them.
TEST_F(EmployeeCardTest, TheChecksRunInOrderOnAddAndEdit) {
  // The order shows in the second case: name and department are both empty, and the name is
  // reported. Fields holding only spaces count as empty. The last case edits E002 and gives it
  // E001, the number of another row.
  struct Case {
    const char* mode;
    const char* number;
    const char* name;
    const char* department;
    const char* text;
  } cases[] = {
      {C::kModeAdd, " ", "王五", "办公室", "员工编号不能为空！"},
      {C::kModeAdd, "E009", "  ", "", "员工姓名不能为空！"},
      {C::kModeAdd, "E009", "王五", " ", "部门不能为空！"},
      {C::kModeAdd, "E001", "王五", "办公室", "职员编号不能重复，请重新输入！"},
      {C::kModeModify, "E001", "李四", "办公室", "职员编号不能重复，请重新输入！"},
  };
  const QStringList before = rows(QStringLiteral("select * from 员工 order by ID"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    C card(id_of("E002"));
    // The tag carries the card's mode and is set before init_employee_card(), which prepares the
    // card for it.
    ui::set_tag(&card, QString::fromUtf8(c.mode));
    card.init_employee_card();
    type(card, C::kNumberBox, QString::fromUtf8(c.number));
    type(card, C::kNameBox, QString::fromUtf8(c.name));
    type(card, C::kDepartmentBox, QString::fromUtf8(c.department));
    ScriptedPrompts prompts;
    card.save_employee_record();
    // One prompt means that the first failed check ends the save.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.text));
  }
  // Compared after all the cases, so a save that slipped through in any of them would show.
  EXPECT_EQ(rows(QStringLiteral("select * from 员工 order by ID")), before);
}

TEST_F(EmployeeCardTest, ADepartmentChangeMovesOnlyTheEmployeesAssetsOfTheOldDepartment) {
  // Both assets are used by 张三, but just A001 is in the employee's own department. A002 is in 仓库
  // and must stay there.
  exec({QStringLiteral("update 固定资产 set 使用人='张三',使用部门='办公室' where 资产编号='A001'"),
        QStringLiteral("update 固定资产 set 使用人='张三',使用部门='仓库' where 资产编号='A002'")});
  C card(id_of("E001"));
  ui::set_tag(&card, QString::fromUtf8(C::kModeModify));
  card.init_employee_card();
  // Shows that the card has loaded the stored employee before the department is changed.
  EXPECT_EQ(ui::control<QLineEdit>(&card, C::kNameBox)->text(), QStringLiteral("张三"));
  type(card, C::kDepartmentBox, QStringLiteral("办公室\\财务科"));
  ScriptedPrompts prompts;
  // Agrees to the question about moving the assets.
  prompts.answer(ui::Answer::Yes);
  ModalScript modal;
  QString notice;
  // The notice carries its text in the window's tag, which is read before the window is closed.
  // The script must be in place before the save, since the notice opens during it.
  modal.on<NoticePopupWindow>([&notice](NoticePopupWindow* w) {
    notice = ui::tag(w);
    w->accept();
  });
  card.save_employee_record();
  EXPECT_TRUE(notice.contains(QStringLiteral("张三名下的资产档案成功转移！")));
  EXPECT_EQ(rows(QStringLiteral("select 资产编号,使用部门 from 固定资产 order by 资产编号")),
            (QStringList{QStringLiteral("A001|办公室\\财务科"), QStringLiteral("A002|仓库")}));
  EXPECT_EQ(rows(QStringLiteral("select 部门名称 from 员工 where 编号='E001'")),
            QStringList{QStringLiteral("办公室\\财务科")});
}

// The text holds line breaks, an ampersand and an equals sign, characters that would split it if
// the values were passed on as joined name=value text. It must arrive as one field of one record.
TEST_F(EmployeeCardTest, TheResumePrintsAsOneRecordWhateverItHolds) {
  C card(0);
  ui::set_tag(&card, QString::fromUtf8(C::kModeAdd));
  card.init_employee_card();
  type(card, C::kNameBox, QStringLiteral("王五"));
  const QString resume = QStringLiteral("1990 入学\r\n1994 毕业&工作=会计\n2000 调入");
  ui::control<QPlainTextEdit>(&card, C::kResumeBox)->setPlainText(resume);
  ModalScript modal;
  std::vector<report::RecordSet::Record> records;
  QString code;
  // Takes the records while the report manager is open, then rejects it so that the print call
  // returns. The employee was not saved, so the values come from the card's boxes.
  modal.on<ReportManagerWindow>([&](ReportManagerWindow* m) {
    records = print_request().records;
    code = print_request().template_code;
    m->reject();
  });
  card.print_employee_resume();
  EXPECT_EQ(code, QStringLiteral("YGJL"));
  // Stops here if the count is wrong, because the lines below read the first record.
  ASSERT_EQ(records.size(), 1u);
  QStringList names;
  for (const auto& [name, value] : records[0]) names << name;
  // Names and order are both compared. The résumé comes last, which the checks below rely on.
  EXPECT_EQ(names, (QStringList{"编号", "姓名", "性别", "出生日期", "联系电话", "所在部门", "职务",
                                "录用时间", "身份证号码", "住址", "个人简历"}));
  // Compared with the text read back from the box, not with the typed one, because the editor
  // turns \r\n into \n.
  EXPECT_EQ(records[0].back().second, ui::control<QPlainTextEdit>(&card, C::kResumeBox)->toPlainText());
  EXPECT_TRUE(records[0].back().second.contains(QStringLiteral("&工作=会计")));
}

TEST_F(EmployeeCardTest, OnlyAPhotoInsideTheRunFolderIsUsed) {
  QDir(ui::run_directory()).mkpath(QStringLiteral("资产照片"));
  const QString inside = QDir(ui::run_directory()).filePath(QStringLiteral("资产照片/a.png"));
  const QString outside = QDir(ui::run_directory()).filePath(QStringLiteral("../outside_photo.png"));
  // Both files are really created. The one outside is therefore refused for its place and not
  // because it is absent, and canonicalFilePath() below, which is empty for a file that doesn't
  // exist, gives a real path.
  for (const QString& f : {inside, outside}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // A file inside is accepted by its relative and its absolute path. One outside is refused
  // whether it is reached by climbing with .. or named in full. A missing file and an empty value
  // give no photo either.
  struct Case {
    QString stored;
    bool used;
  } cases[] = {{QStringLiteral("资产照片/a.png"), true},
               {inside, true},
               {QStringLiteral("../outside_photo.png"), false},
               {QFileInfo(outside).canonicalFilePath(), false},
               {QStringLiteral("资产照片/none.png"), false},
               {QString(), false}};
  for (const Case& c : cases)
    EXPECT_EQ(!employee_photo_file(c.stored).isEmpty(), c.used) << c.stored.toStdString();
  // This file lies beside the run folder, not in it, so the test removes it itself.
  QFile::remove(outside);
}

TEST_F(EmployeeCardTest, ThePhotoChosenInsideTheRunFolderIsStoredAndShownAndOneOutsideIsRefused) {
  QDir(ui::run_directory()).mkpath(QStringLiteral("资产照片"));
  const QString inside = QDir(ui::run_directory()).filePath(QStringLiteral("资产照片/b.png"));
  const QString outside = QDir(ui::run_directory()).filePath(QStringLiteral("../outside_b.png"));
  // A real picture is saved in both places, so the label can show it and a refusal can't come from
  // an unreadable file.
  QPixmap picture(8, 8);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(inside, "PNG"));
  ASSERT_TRUE(picture.save(outside, "PNG"));
  C card(0);
  ui::set_tag(&card, QString::fromUtf8(C::kModeAdd));
  card.init_employee_card();
  auto* path = ui::control<QLineEdit>(&card, C::kPhotoPathBox);
  auto* photo = ui::control<QLabel>(&card, C::kPhotoBox);
  {
    ScriptedFileDialogs dialogs;
    dialogs.open(inside);
    ScriptedPrompts prompts;
    // Goes through the button, which also checks that it is connected. The later choices call the
    // method directly.
    ui::control<QPushButton>(&card, C::kPhotoButton)->click();
    EXPECT_TRUE(prompts.shown().empty());
  }
  EXPECT_EQ(path->text(), inside);
  EXPECT_FALSE(photo->pixmap().isNull());
  {
    ScriptedFileDialogs dialogs;
    // The full path without .. is offered, so the refusal must come from where the file lies.
    dialogs.open(QFileInfo(outside).canonicalFilePath());
    ScriptedPrompts prompts;
    card.choose_employee_photo();
    EXPECT_EQ(prompts.shown().size(), 1u);
  }
  EXPECT_EQ(path->text(), inside) << "a picture outside the run folder must not be stored";
  {
    ScriptedFileDialogs dialogs;
    // Cancelling the file dialog must not clear the path chosen before.
    dialogs.cancel();
    card.choose_employee_photo();
  }
  EXPECT_EQ(path->text(), inside);
  // Fills the three fields that the save insists on, so that it gets as far as writing the row.
  type(card, C::kNumberBox, QStringLiteral("E010"));
  type(card, C::kNameBox, QStringLiteral("赵六"));
  type(card, C::kDepartmentBox, QStringLiteral("办公室"));
  {
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::No);
    card.save_employee_record();
  }
  // The photo's path is stored in the column 部门编码, and the picture refused in between has left no
  // trace there.
  EXPECT_EQ(rows(QStringLiteral("select 部门编码 from 员工 where 编号='E010'")), QStringList{inside});
  QFile::remove(outside);
}

TEST_F(EmployeeCardTest, TheDepartmentTreeFoldsAwayWhenTheMouseMovesOverTheFrame) {
  C card(0);
  ui::set_tag(&card, QString::fromUtf8(C::kModeAdd));
  card.init_employee_card();
  // The smallest size the layout allows is the hardest case for the opened tree, which must still
  // fit inside its parent.
  card.resize(card.minimumSizeHint());
  card.show();
  // Visibility and mouse moves count only once the window is really on the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
  auto* tree = ui::control<QTreeWidget>(&card, C::kDepartmentTree);
  auto* frame = ui::control<QGroupBox>(&card, C::kFrame);
  QTest::mouseClick(ui::control<QPushButton>(&card, C::kDepartmentButton), Qt::LeftButton);
  ASSERT_TRUE(tree->isVisible());
  EXPECT_TRUE(tree->parentWidget()->rect().contains(tree->geometry())) << "the tree is cut off";
  QTest::mouseMove(tree, QPoint(20, 20));
  EXPECT_TRUE(tree->isVisible()) << "moving over the tree itself keeps it open";
  // A point four pixels in from the frame's lower left corner, away from the tree. Moving there
  // folds the tree, while moving over the tree itself didn't.
  QTest::mouseMove(frame, QPoint(4, frame->height() - 4));
  EXPECT_FALSE(tree->isVisible());
}

// There are three employees: 张三, 李四 and 王'五. Equal to 王'五 gives 1, not equal gives 2, and
// containing a quote gives 1. A percent sign gives 0, as it is looked for literally; as a wildcard
// it would match all three.
TEST_F(EmployeeCardTest, TheSearchQuotesTheValueAndKeepsTheListQuery) {
  exec({QStringLiteral("insert into 员工 (编号,姓名,部门名称) values ('E003','王''五','办公室')")});
  DepartmentEmployeeWindow w;
  // Kept to show that a search changes the rows in the grid but not the query behind the normal
  // list.
  const QString list_sql = w.list_sql();
  struct Case {
    int op;
    const char* value;
    int rows;
  } cases[] = {{0, "王'五", 1}, {1, "王'五", 2}, {2, "'", 1}, {2, "%", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ModalScript modal;
    modal.on<EmployeeSearchWindow>([&c](EmployeeSearchWindow* s) {
      // Field 1 is the name. The handler runs while find_employees() has the dialog open, so the
      // case it refers to is still alive.
      ui::control<QComboBox>(s, EmployeeSearchWindow::kFieldCombo)->setCurrentIndex(1);
      ui::control<QComboBox>(s, EmployeeSearchWindow::kOperatorCombo)->setCurrentIndex(c.op);
      ui::control<QLineEdit>(s, EmployeeSearchWindow::kValueBox)->setText(QString::fromUtf8(c.value));
      s->search_employees_by_field();
    });
    w.find_employees();
    EXPECT_EQ(w.employee_grid()->rowCount(), c.rows);
    EXPECT_EQ(w.list_sql(), list_sql);
  }
}

// Statements the database refuses: no operator, and a text for the yes/no column 性别.
TEST_F(EmployeeCardTest, ARefusedSearchShowsTheDatabaseErrorAndKeepsTheList) {
  DepartmentEmployeeWindow w;
  const QString list_sql = w.list_sql();
  const int shown_rows = w.employee_grid()->rowCount();
  // With an empty list, the check that the rows stay would prove nothing.
  ASSERT_GT(shown_rows, 0);
  // Operator 3 leaves the statement without a comparison. Field 2 is 性别, where a text is refused
  // both for equal and for not equal.
  struct Case {
    const char* what;
    int field;
    int op;
    const char* value;
  } cases[] = {{"no operator", 1, 3, "张三"},
               {"a text for 性别", 2, 0, "男"},
               {"a text for 性别, not equal", 2, 1, "abc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModalScript modal;
    modal.on<EmployeeSearchWindow>([&c](EmployeeSearchWindow* s) {
      ui::control<QComboBox>(s, EmployeeSearchWindow::kFieldCombo)->setCurrentIndex(c.field);
      ui::control<QComboBox>(s, EmployeeSearchWindow::kOperatorCombo)->setCurrentIndex(c.op);
      ui::control<QLineEdit>(s, EmployeeSearchWindow::kValueBox)->setText(QString::fromUtf8(c.value));
      s->search_employees_by_field();
    });
    test_support::ScriptedPrompts prompts;
    w.find_employees();
    // The error is shown once. Its wording comes from the database, so the test asks only that
    // there is some.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_FALSE(prompts.last().text.isEmpty());
    // The rows listed before the search stay in the grid, as does the list's query.
    EXPECT_EQ(w.employee_grid()->rowCount(), shown_rows);
    EXPECT_EQ(w.list_sql(), list_sql);
  }
}

}  // namespace
}  // namespace reference_test
