// The shipped templates are what the generator writes: a field dropped from a layout, or a file
// edited by hand, shows here rather than only when a caller prints blank.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray file_bytes(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

TEST(TemplateGenerator, WritesExactlyTheShippedFiles) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QStringLiteral(GDZC_MAKE_TEMPLATES), {out.path()});
  ASSERT_TRUE(p.waitForStarted());
  ASSERT_TRUE(p.waitForFinished(120000));
  ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(p.exitCode(), 0);

  const QDir shipped(QStringLiteral(GDZC_SOURCE_DIR "/resources/report"));
  const QDir written(out.path());
  QStringList names = shipped.entryList({QStringLiteral("*.grf")}, QDir::Files, QDir::Name);
  // The main list's view is the register's own layout file, not a printed template.
  names.removeOne(QStringLiteral("主界面视图.grf"));
  EXPECT_EQ(written.entryList(QDir::Files, QDir::Name), names);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray want = file_bytes(shipped.filePath(name));
    const QByteArray got = file_bytes(written.filePath(name));
    if (got == want) continue;
    // The first line that differs, so a failure says what moved.
    const QList<QByteArray> a = got.split('\n'), b = want.split('\n');
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    ADD_FAILURE() << "differs from line " << i + 1 << ": generated \""
                  << (i < a.size() ? a[i].toStdString() : "<end>") << "\", shipped \""
                  << (i < b.size() ? b[i].toStdString() : "<end>")
                  << "\" (bytes are GBK; run gdzc-make-templates resources/report)";
  }
}

}  // namespace
