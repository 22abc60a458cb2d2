// Runs every statement of the fixture corpus against the current layout, so that a statement the
// translator cannot read shows at once with its text (the full outcome checks are in the corpus
// test).
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include "platform/db/dialect_fixture.h"

namespace {

QStringList statements_of(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList out;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
    QString l = line;
    if (l.endsWith(u'\r')) l.chop(1);
    if (l.trimmed().isEmpty() || l.trimmed().startsWith(QLatin1String("--"))) continue;
    out << l;
  }
  return out;
}

TEST(DialectCorpusScan, EveryStatementTranslates) {
  dialect_test::RawDb db;
  for (const QString& s : statements_of(QStringLiteral(GDZC_FIXTURES_DIR "/full_layout.sql")))
    db.ok(s);
  for (const QString& s : statements_of(QStringLiteral(GDZC_FIXTURES_DIR "/statements.sql"))) {
    const QString head = s.trimmed().section(u' ', 0, 0).toLower();
    if (head == u"create" || head == u"alter" || head == u"drop") continue;  // outcome by layout
    const db::Translation t = db::translate(s, db);
    EXPECT_TRUE(t.ok) << s.toStdString() << "\n  error: " << t.error.toStdString();
  }
}

}  // namespace
