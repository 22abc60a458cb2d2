#include <gtest/gtest.h>

#include <QStringList>

#include "platform/report/report.h"

namespace {

using report::FieldKind;

// A list template: a field and column of its own design (颜色, tag empty), and a field an earlier
// custom-field sync added (旧项, tag "C") with its hidden column.
QString list_template() {
  report::Report r;
  auto* rs = r.recordSet();
  rs->addField(QStringLiteral("资产编号"));
  rs->addField(QStringLiteral("颜色"));
  rs->addField(QStringLiteral("旧项"))->tag = QStringLiteral("C");
  report::DetailGrid* g = r.ensureGrid();
  g->addColumn(QStringLiteral("资产编号"), QStringLiteral("资产编号"), QStringLiteral("资产编号"),
               2.5);
  g->addColumn(QStringLiteral("颜色"), QStringLiteral("颜色"), QStringLiteral("颜色"), 2);
  g->addColumn(QStringLiteral("旧项"), QStringLiteral("旧项"), QStringLiteral("旧项"), 2)->visible =
      false;
  return r.saveToText();
}

// What the template sync does with the engine for one template text: add a tagged text field
// (and, for list templates, a hidden centred column) per custom field the report lacks, remove
// tagged fields of names no longer defined with their columns, and give back the text.
QString sync(const QString& text, const QStringList& names, bool add_columns) {
  report::Report r;
  EXPECT_TRUE(r.loadFromText(text));
  report::RecordSet* rs = r.recordSet();
  for (const QString& n : names) {
    if (r.field(n)) continue;
    report::Field* f = rs->addField(QString());
    f->tag = QStringLiteral("C");
    f->name = n;
    f->kind = FieldKind::Text;
    if (add_columns && !r.column(n)) {
      report::Column* c = r.ensureGrid()->addColumn(n, n, n, 2);
      for (report::Cell* cell : {&c->title, &c->content}) {
        cell->font.size = 9;
        cell->h_align = report::HAlign::Center;
        cell->v_align = report::VAlign::Middle;
      }
      c->name = f->name;
      c->visible = false;
    }
  }
  for (int k = rs->fieldCount(); k >= 1; --k) {
    report::Field* f = rs->fieldAt(k - 1);
    if (!f || f->tag != QLatin1String("C")) continue;
    const QString m = f->name;
    if (names.contains(m)) continue;
    if (r.grid()) r.grid()->removeColumn(m);
    rs->removeField(m);
  }
  return r.saveToText();
}

TEST(TemplateSync, TaggedFieldsAndHiddenColumnsFollowTheDefinitionsThroughTheText) {
  const QStringList names = {QStringLiteral("新项"), QStringLiteral("颜色")};
  const QString once = sync(list_template(), names, true);
  report::Report r;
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
  EXPECT_EQ(r.recordSet()->fieldCount(), 3);
  EXPECT_FALSE(r.field(QStringLiteral("旧项")));
  EXPECT_FALSE(r.column(QStringLiteral("旧项")));
  EXPECT_EQ(r.grid()->columnCount(), 3);
  // A second sync changes nothing.
  EXPECT_EQ(sync(once, names, true), once);
  // Removing every custom field leaves the template's own design.
  report::Report bare;
  ASSERT_TRUE(bare.loadFromText(sync(once, {}, true)));
  EXPECT_EQ(bare.recordSet()->fieldCount(), 2);
  EXPECT_EQ(bare.grid()->columnCount(), 2);
}

TEST(TemplateSync, CardTemplateGetsFieldsOnly) {
  const QString once = sync(list_template(), {QStringLiteral("新项")}, false);
  report::Report r;
  ASSERT_TRUE(r.loadFromText(once));
  EXPECT_TRUE(r.field(QStringLiteral("新项")));
  EXPECT_FALSE(r.column(QStringLiteral("新项")));
}

}  // namespace
