/*
 * Drives the column chooser end to end: a grid is built, the chooser window is operated through
 * its real controls, and the test then reads both the grid's hidden columns and the bytes of the
 * settings file. The file has one section per grid, found by the grid's tag or by a name passed
 * in, and one key per column number. Applying reads that section into a grid; saving in the window
 * writes it and updates the grid at once. The grid, the file in the run folder and the window
 * hand-off are the state that has to agree, so a script is registered before the window opens and
 * the checks follow after it closes.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "core/app_state.h"
#include "core/column_chooser.h"
#include "core/column_chooser_window.h"
#include "core/core_fixture.h"
#include "platform/text/gbk.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace {

using test_support::ModalScript;

// Doubles as the tag that `grid` puts on its tables and as the section expected in the file. The
// two must stay equal, because the calls that pass no name find their section through the tag.
const char kSection[] = "表格_借出表";

class ColumnChooserTest : public ::testing::Test {
 protected:
  // Reset on both sides of a test: the hand-off keeps a plain pointer to the grid last chosen for,
  // and that grid belongs to the test body, so it is already destroyed when TearDown runs.
  void SetUp() override { reset_shared_state(); }
  void TearDown() override { reset_shared_state(); }

  // A grid of `captions` (column 0 the fixed one, captions from column 1) with `fixed_rows`
  // fixed rows; with two, the second holds the captions and the header the first.
  std::unique_ptr<QTableWidget> grid(const QStringList& captions, int fixed_rows = 1) {
    // The extra column is the fixed one, so caption i sits in column i + 1. Three captions give
    // four columns, 0 to 3.
    auto g = std::make_unique<QTableWidget>(3, captions.size() + 1);
    ui::set_tag(g.get(), QString::fromUtf8(kSection));
    QStringList header{QString()};
    // With two fixed rows the header texts get a prefix that the captions lack, so a chooser
    // reading the header instead of the second fixed row would list different names.
    for (const QString& c : captions) header << (fixed_rows == 2 ? QStringLiteral("上") + c : c);
    g->setHorizontalHeaderLabels(header);
    if (fixed_rows == 2) {
      // Set just for two rows; with one row the property stays absent, which makes the chooser
      // work from its default.
      g->setProperty(kFixedRowsProperty, 2);
      for (int i = 0; i < captions.size(); ++i)
        g->setItem(0, i + 1, new QTableWidgetItem(captions[i]));
    }
    return g;
  }
  // A missing or unreadable file gives the same empty array as an empty file.
  QByteArray file_bytes() const {
    QFile f(run.path(kGridSettingsFile));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Column 0 is included, so the result has one entry more than the grid has captions.
  static QList<bool> hidden(const QTableWidget& g) {
    QList<bool> out;
    for (int i = 0; i < g.columnCount(); ++i) out << g.isColumnHidden(i);
    return out;
  }
  // Opens the chooser on the grid and runs `action` in it.
  template <class F>
  void choose(QTableWidget* g, F action) {
    // The action has to be registered first: it runs while the chooser is open, inside the call
    // below, and the checks after that call rely on its clicks having happened.
    ModalScript modal;
    modal.on<ColumnChooserWindow>(action);
    QWidget owner;
    // The empty name with `false` makes the chooser take the section from the grid's tag.
    open_column_chooser(&owner, g, QString(), false);
    EXPECT_EQ(modal.kinds_shown(), QStringList({"ColumnChooserWindow"}));
  }
  // Writes each row as its caption plus a mark, `+` for ticked and `-` for unticked, so one
  // comparison covers order, text and state. Row k of the list stands for grid column k + 1.
  static QStringList items(ColumnChooserWindow* w) {
    QStringList out;
    auto* list = ui::control<QListWidget>(w, ColumnChooserWindow::kList);
    for (int k = 0; k < list->count(); ++k)
      out << list->item(k)->text() + (list->item(k)->checkState() == Qt::Checked
                                          ? QStringLiteral("+")
                                          : QStringLiteral("-"));
    return out;
  }

  core_test::RunFolder run;
};

TEST_F(ColumnChooserTest, StoredValuesApplyToTheirColumns) {
  struct Case {
    const char* name;
    // Left empty, no file is written at all.
    QByteArray file;  // GBK
    QList<bool> hidden_before;
    QList<bool> hidden_after;
    bool use_name = false;
    const char* name_given = "";
  };
  // Traced for the second case, which starts with columns 2 and 3 hidden: `0=假` is ignored and
  // column 0 stays, `1=假` hides column 1, `2=真` brings column 2 back, and `3=是` is neither value,
  // so column 3 stays hidden. `4=假` belongs to the other section and must not reach column 4.
  const QByteArray stored =
      text::qstring_to_gbk("[表格_借出表]\r\n0=假\r\n1=假\r\n2=真\r\n3=是\r\n[其他]\r\n4=假\r\n");
  const Case cases[] = {
      {"no file: every column shown, also one the window hid",
       {},
       {false, false, true, false, false},
       {false, false, false, false, false}},
      {"假 hides, 真 shows, any other value leaves; column 0 has no key",
       stored,
       {false, false, true, true, false},
       {false, true, false, true, false}},
      {"another section by name",
       stored,
       {false, false, false, false, false},
       {false, false, false, false, true},
       true,
       "其他"},
      {"a section the file lacks",
       stored,
       {false, true, true, true, true},
       {false, false, false, false, false},
       true,
       "表格_调拨表"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one run folder, so a case without a file would otherwise read the one left
    // by an earlier case.
    QFile::remove(run.path(kGridSettingsFile));
    if (!c.file.isEmpty()) run.write_file(kGridSettingsFile, c.file);
    auto g = grid({"借出日期", "资产编号", "资产名称", "借用部门"});
    // The starting state differs from the expected one where a change is due, so a call that did
    // nothing would fail.
    for (int i = 0; i < c.hidden_before.size(); ++i) g->setColumnHidden(i, c.hidden_before[i]);
    apply_grid_column_visibility(nullptr, g.get(), QString::fromUtf8(c.name_given), c.use_name);
    EXPECT_EQ(hidden(*g), c.hidden_after);
  }
}

TEST_F(ColumnChooserTest, TheListShowsTheCaptionsOfTheLastFixedRowAndTheHiddenColumns) {
  for (int fixed_rows : {1, 2}) {
    SCOPED_TRACE(fixed_rows);
    auto g = grid({"资产编号", "资产名称", "本月增加"}, fixed_rows);
    // Column 2 is the second caption, hence the `-` expected on the second row.
    g->setColumnHidden(2, true);
    choose(g.get(), [](ColumnChooserWindow* w) {
      EXPECT_EQ(w->windowTitle(), "选择显示表格数据：");
      EXPECT_EQ(items(w), QStringList({"资产编号+", "资产名称-", "本月增加+"}));
      ui::control<QPushButton>(w, ColumnChooserWindow::kBackButton)->click();
    });
  }
}

// 全选 unticked and saved: only the fixed column stays; the file is GBK with CRLF lines that
// another INI reader reads back.
TEST_F(ColumnChooserTest, UntickingSelectAllHidesEveryColumnAndStoresIt) {
  // A comment and a foreign section stand in the file beforehand; saving has to add its own
  // section behind them and leave these bytes alone.
  run.write_file(kGridSettingsFile, text::qstring_to_gbk("; 注释\r\n[其他]\r\n1=真\r\n"));
  auto g = grid({"资产编号", "资产名称", "借用部门"});
  choose(g.get(), [](ColumnChooserWindow* w) {
    // The box starts unticked even though no column is hidden, so it takes two clicks to untick
    // the list: the first ticks all rows, the second clears them.
    auto* all = ui::control<QCheckBox>(w, ColumnChooserWindow::kSelectAllBox);
    all->click();  // ticks every item
    EXPECT_EQ(items(w), QStringList({"资产编号+", "资产名称+", "借用部门+"}));
    all->click();
    EXPECT_EQ(items(w), QStringList({"资产编号-", "资产名称-", "借用部门-"}));
    ui::control<QPushButton>(w, ColumnChooserWindow::kSaveButton)->click();
  });
  EXPECT_EQ(hidden(*g), QList<bool>({false, true, true, true}));
  const QByteArray bytes = file_bytes();
  EXPECT_TRUE(bytes.startsWith(text::qstring_to_gbk("; 注释\r\n[其他]\r\n1=真\r\n")));
  // Equal counts mean that no line feed stands without its carriage return.
  EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends in CR LF";

  QProcess python;
  // `optionxform = str` keeps the keys as written instead of lower-casing them. The parser is
  // strict by default, so a repeated section or key raises an error and shows up as a non-zero
  // exit code.
  python.start("python3", {"-c",
                           "import configparser, json, sys\n"
                           "c = configparser.ConfigParser()\n"
                           "c.optionxform = str\n"
                           "c.read(sys.argv[1], encoding='gbk')\n"
                           "print(json.dumps({s: dict(c[s]) for s in c.sections()}))\n",
                           run.path(kGridSettingsFile)});
  ASSERT_TRUE(python.waitForFinished(20000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
  const QJsonObject section = read.value(QString::fromUtf8(kSection)).toObject();
  // `QJsonObject` returns its keys sorted, so this checks which keys exist and not their order in
  // the file. There is no key 0.
  EXPECT_EQ(section.keys(), QStringList({"1", "2", "3"}));
  for (const QString& key : section.keys())
    EXPECT_EQ(section.value(key).toString(), "假") << key.toStdString();
  EXPECT_EQ(read.value("其他").toObject().value("1").toString(), "真");

  // The next window that builds the grid applies the stored choice.
  auto again = grid({"资产编号", "资产名称", "借用部门"});
  apply_grid_column_visibility(nullptr, again.get(), QString(), false);
  EXPECT_EQ(hidden(*again), QList<bool>({false, true, true, true}));
}

TEST_F(ColumnChooserTest, DoubleClickTogglesAndSaveStoresEveryKey) {
  auto g = grid({"资产编号", "资产名称", "借用部门"});
  choose(g.get(), [](ColumnChooserWindow* w) {
    auto* list = ui::control<QListWidget>(w, ColumnChooserWindow::kList);
    list->setCurrentRow(1);
    // The signal is emitted directly, so no mouse position matters. Row 1 goes from ticked to
    // unticked, back to ticked and finally to unticked, which is why column 2 ends hidden.
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(items(w), QStringList({"资产编号+", "资产名称-", "借用部门+"}));
    emit list->itemDoubleClicked(list->item(1));
    emit list->itemDoubleClicked(list->item(1));
    ui::control<QPushButton>(w, ColumnChooserWindow::kSaveButton)->click();
  });
  EXPECT_EQ(hidden(*g), QList<bool>({false, false, true, false}));
  // Compared byte for byte: ticked columns are stored as `真` too, not merely left out.
  EXPECT_EQ(file_bytes(), text::qstring_to_gbk("[表格_借出表]\r\n1=真\r\n2=假\r\n3=真\r\n"));
}

TEST_F(ColumnChooserTest, BackLeavesGridAndFileUnchanged) {
  run.write_file(kGridSettingsFile, text::qstring_to_gbk("[表格_借出表]\r\n2=假\r\n"));
  auto g = grid({"资产编号", "资产名称"});
  // Brings the grid in line with the file first, so column 2 is hidden before the window opens.
  // Ticking everything and going back must not show it again.
  apply_grid_column_visibility(nullptr, g.get(), QString(), false);
  const QByteArray before = file_bytes();
  choose(g.get(), [](ColumnChooserWindow* w) {
    ui::control<QCheckBox>(w, ColumnChooserWindow::kSelectAllBox)->click();
    ui::control<QPushButton>(w, ColumnChooserWindow::kBackButton)->click();
  });
  EXPECT_EQ(hidden(*g), QList<bool>({false, false, true}));
  EXPECT_EQ(file_bytes(), before);
  // The hand-off named the grid's tag as the section.
  EXPECT_EQ(window_handoff().column_chooser_section, QString::fromUtf8(kSection));
  EXPECT_EQ(window_handoff().column_chooser_grid, g.get());
}

// A file that cannot be written is reported; the grid shows the choice for now.
TEST_F(ColumnChooserTest, AFailedWriteIsReported) {
  // A folder of that name makes opening the file for writing fail whatever rights the user running
  // the tests has.
  QDir(run.path(".")).mkdir(kGridSettingsFile);  // a folder in the file's place
  auto g = grid({"资产编号", "资产名称"});
  // Has to be in place before the window opens, since the message appears during the save click.
  test_support::ScriptedPrompts prompts;
  choose(g.get(), [](ColumnChooserWindow* w) {
    ui::control<QCheckBox>(w, ColumnChooserWindow::kSelectAllBox)->click();
    ui::control<QCheckBox>(w, ColumnChooserWindow::kSelectAllBox)->click();
    ui::control<QPushButton>(w, ColumnChooserWindow::kSaveButton)->click();
  });
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.startsWith("保存失败！")) << prompts.last().text.toStdString();
  EXPECT_EQ(hidden(*g), QList<bool>({false, true, true}));
}

}  // namespace
