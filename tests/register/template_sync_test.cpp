// The report templates that follow the custom fields.

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QStringList>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "core/app_state.h"
#include "platform/report/report.h"
#include "register/custom_field_design_window.h"
#include "register/custom_fields.h"
#include "register/register_fixture.h"
#include "register/template_sync.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using report::FieldKind;

// A list template: a field and column of its own design (颜色, tag empty), and a field an earlier
// custom-field sync added (旧项, tag "C") with its hidden column.
QString list_template() {
  report::Report r;
  auto* rs = r.recordSet();
  rs->addField(QStringLiteral("资产编号"));
  rs->addField(QStringLiteral("颜色"));
  // The tag C marks a field as added by the sync, which may therefore remove it again.
  rs->addField(QStringLiteral("旧项"))->tag = QStringLiteral("C");
  report::DetailGrid* g = r.ensureGrid();
  g->addColumn(QStringLiteral("资产编号"), QStringLiteral("资产编号"), QStringLiteral("资产编号"),
               2.5);
  g->addColumn(QStringLiteral("颜色"), QStringLiteral("颜色"), QStringLiteral("颜色"), 2);
  g->addColumn(QStringLiteral("旧项"), QStringLiteral("旧项"), QStringLiteral("旧项"), 2)->visible =
      false;
  return r.saveToText();
}

// Unwraps the result: a missing one fails the expectation and gives an empty text, so the caller
// can go on.
QString sync(const QString& text, const QStringList& names, bool add_columns) {
  const std::optional<QString> out = sync_report_template_fields(text, names, add_columns);
  EXPECT_TRUE(out.has_value());
  return out.value_or(QString());
}

TEST(TemplateSync, TaggedFieldsAndHiddenColumnsFollowTheDefinitionsThroughTheText) {
  // One name is new and one is already a field of the template's own, so both paths are taken:
  // adding, and leaving alone.
  const QStringList names = {QStringLiteral("新项"), QStringLiteral("颜色")};
  const QString once = sync(list_template(), names, true);
  report::Report r;
  // The result is checked after loading it back from text, so the tag and the hidden column must
  // survive saving as well.
  ASSERT_TRUE(r.loadFromText(once));
  report::Field* added = r.field(QStringLiteral("新项"));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->tag, QStringLiteral("C"));
  EXPECT_EQ(added->kind, FieldKind::Text);
  const report::Column* c = r.column(QStringLiteral("新项"));
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->visible);
  EXPECT_EQ(c->width, 2);
  EXPECT_EQ(c->title.text, QStringLiteral("新项"));
  EXPECT_EQ(c->content.data_field, QStringLiteral("新项"));
  EXPECT_EQ(c->content.font.size, 9);
  EXPECT_EQ(c->title.h_align, report::HAlign::Center);
  EXPECT_EQ(c->content.v_align, report::VAlign::Middle);
  // The template's own 颜色 is neither tagged nor doubled; the old tagged field went with its
  // column.
  EXPECT_TRUE(r.field(QStringLiteral("颜色"))->tag.isEmpty());
  // Three fields before and after: 旧项 went and 新项 came, while 颜色 was not added a second time.
  EXPECT_EQ(r.recordSet()->fieldCount(), 3);
  EXPECT_FALSE(r.field(QStringLiteral("旧项")));
  EXPECT_FALSE(r.column(QStringLiteral("旧项")));
  EXPECT_EQ(r.grid()->columnCount(), 3);
  // A second sync changes nothing.
  EXPECT_EQ(sync(once, names, true), once);
  // Removing every custom field leaves the template's own design.
  report::Report bare;
  // With no names left, the tagged 新项 goes with its column, and 资产编号 and 颜色 remain.
  ASSERT_TRUE(bare.loadFromText(sync(once, {}, true)));
  EXPECT_EQ(bare.recordSet()->fieldCount(), 2);
  EXPECT_EQ(bare.grid()->columnCount(), 2);
}

TEST(TemplateSync, CardTemplateGetsFieldsOnly) {
  // The last argument is false, so the field is added without a column.
  const QString once = sync(list_template(), {QStringLiteral("新项")}, false);
  report::Report r;
  ASSERT_TRUE(r.loadFromText(once));
  EXPECT_TRUE(r.field(QStringLiteral("新项")));
  EXPECT_FALSE(r.column(QStringLiteral("新项")));
}


// The stored templates after 离开 of the design window.
class StoredTemplateSync : public RegisterTest {
 protected:
  // id|文件名 of the synced codes' rows.
  QMap<qint64, QString> template_rows() {
    // The test below expects a row stored as gdzclb in this result, so the comparison in the query
    // has to ignore case.
    QMap<qint64, QString> out;
    db::Recordset rs(database_handles().connection);
    EXPECT_TRUE(rs.open(QStringLiteral("select ID,文件名 from 报表模板 where 文件名 in "
                                       "('GDZCBMFLB','GDZCLB','GDZCKP','主界面视图')")));
    for (; !rs.eof(); rs.moveNext()) out.insert(rs.integer(0), rs.text(1));
    return out;
  }
  // Gives an empty text when no row has the ID.
  QString stored_text(qint64 id) {
    db::Recordset rs(database_handles().connection);
    EXPECT_TRUE(rs.open(QStringLiteral("select 文件 from 报表模板 where ID=%1").arg(id)));
    return rs.eof() ? QString() : rs.text(0);
  }
  void add_field(const QString& name, int type) {
    QString error;
    ASSERT_TRUE(store_custom_field_definition(*database_handles().connection, 0, name, type,
                                              &error))
        << error.toStdString();
  }
  // Builds a new design window for each call and leaves it without showing it, which is what
  // starts the sync of the stored templates.
  void leave() {
    CustomFieldDesignWindow d(window());
    d.leave();
  }
  // A copy of the stored GDZCLB under another code spelling.
  qint64 copy_list_template(const QString& code) {
    exec({QStringLiteral("insert into 报表模板 (名称,分类,文件名,文件,默认) select '副本',分类,'%1',"
                         "文件,0 from 报表模板 where 文件名='GDZCLB'").arg(code)});
    // The copy is the last row inserted, so the highest ID is taken to be its own.
    db::Recordset rs(database_handles().connection);
    EXPECT_TRUE(rs.open(QStringLiteral("select max(ID) from 报表模板")));
    return rs.integer(0);
  }
};

TEST_F(StoredTemplateSync, EveryTemplateGetsTheFieldsAndTheListsTheirHiddenColumns) {
  // The lower-case code checks that the sync finds templates whatever the spelling of their code.
  const qint64 copy = copy_list_template(QStringLiteral("gdzclb"));
  add_field(QStringLiteral("功率"), 2);
  add_field(QStringLiteral("保修期"), 3);
  leave();
  const QMap<qint64, QString> ids = template_rows();
  ASSERT_TRUE(ids.contains(copy));
  QSet<QString> codes;
  for (const QString& code : ids) codes.insert(code.toUpper());
  // Upper-casing folds gdzclb into GDZCLB, so the rows, the copy among them, come down to four
  // codes.
  ASSERT_EQ(codes.size(), 4);
  QMap<qint64, QString> first;
  for (auto it = ids.begin(); it != ids.end(); ++it) {
    const QString code = it.value().toUpper();
    report::Report r;
    first.insert(it.key(), stored_text(it.key()));
    ASSERT_TRUE(r.loadFromText(first[it.key()])) << code.toStdString();
    // 颜色 is not added here: the layout already defines it as a custom field, so it is expected in
    // the templates along with the two new ones.
    for (const QString n : {QStringLiteral("功率"), QStringLiteral("保修期"), QStringLiteral("颜色")}) {
      report::Field* f = r.field(n);
      ASSERT_TRUE(f) << code.toStdString() << " " << n.toStdString();
      // The fields were defined with types 2 and 3, yet in a template they are text fields.
      EXPECT_EQ(f->kind, FieldKind::Text);
      const report::Column* c = r.column(n);
      // The card template gets the fields but no columns; the other three codes get both.
      if (code == QStringLiteral("GDZCKP")) {
        EXPECT_FALSE(c) << n.toStdString();
      } else {
        ASSERT_TRUE(c) << code.toStdString() << " " << n.toStdString();
      }
    }
    EXPECT_EQ(r.field(QStringLiteral("功率"))->tag, QStringLiteral("C"));
  }
  // A second 离开 changes no byte.
  leave();
  // Compares with the texts kept from the first round, so a sync that adds a field twice or writes
  // it in another order fails here.
  for (auto it = first.begin(); it != first.end(); ++it)
    EXPECT_EQ(stored_text(it.key()), it.value()) << ids[it.key()].toStdString();
}

TEST_F(StoredTemplateSync, DeletedFieldsGoButTheAuthorsOwnStay) {
  add_field(QStringLiteral("功率"), 2);
  leave();
  const qint64 list = template_rows().key(QStringLiteral("GDZCLB"));
  // The author's own hidden field named like a custom field, and one without tag "C".
  report::Report r;
  ASSERT_TRUE(r.loadFromText(stored_text(list)));
  // With another tag than C the field no longer counts as the sync's own, although its name is
  // that of a custom field.
  r.field(QStringLiteral("颜色"))->tag = QStringLiteral("作者");
  r.recordSet()->addField(QStringLiteral("隐藏项"));
  // The template text goes into an SQL literal, so its single quotes are doubled.
  exec({QStringLiteral("update 报表模板 set 文件='%1' where ID=%2")
            .arg(r.saveToText().replace(u'\'', QStringLiteral("''")))
            .arg(list)});
  QString error;
  // The definition's ID is looked up by name, since the database assigned it.
  ASSERT_TRUE(drop_custom_field(*database_handles().connection,
                                rows(QStringLiteral("select ID from 自定项目 where 项目名称='功率'"))
                                    .value(0)
                                    .toLongLong(),
                                QStringLiteral("功率"), &error));
  ASSERT_TRUE(drop_custom_field(*database_handles().connection,
                                rows(QStringLiteral("select ID from 自定项目 where 项目名称='颜色'"))
                                    .value(0)
                                    .toLongLong(),
                                QStringLiteral("颜色"), &error));
  leave();
  report::Report after;
  ASSERT_TRUE(after.loadFromText(stored_text(list)));
  EXPECT_FALSE(after.field(QStringLiteral("功率")));
  EXPECT_FALSE(after.column(QStringLiteral("功率")));
  // The definition of 颜色 was deleted as well, but its changed tag keeps the field and its column.
  // 功率 still carried the tag C and lost both.
  EXPECT_TRUE(after.field(QStringLiteral("颜色")));
  EXPECT_TRUE(after.column(QStringLiteral("颜色")));
  EXPECT_TRUE(after.field(QStringLiteral("隐藏项")));
}

TEST_F(StoredTemplateSync, ARowThatDoesNotLoadStaysAsItWasAndIsNamed) {
  const qint64 copy = copy_list_template(QStringLiteral("GDZCLB"));
  // The stored text is no template, so loading this row fails during the sync.
  exec({QStringLiteral("update 报表模板 set 文件='不是模板' where ID=%1").arg(copy)});
  add_field(QStringLiteral("功率"), 2);
  test_support::ScriptedPrompts prompts;
  leave();
  EXPECT_EQ(stored_text(copy), QStringLiteral("不是模板"));
  // One bad row gives one message, which names the row by its 名称 with the code in brackets.
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("副本（GDZCLB）")));
  // The others were synced all the same.
  report::Report r;
  // The row that failed must not end the loop: a template under another code still received the
  // new field.
  ASSERT_TRUE(r.loadFromText(stored_text(template_rows().key(QStringLiteral("GDZCBMFLB")))));
  EXPECT_TRUE(r.field(QStringLiteral("功率")));
}

}  // namespace
}  // namespace register_test
