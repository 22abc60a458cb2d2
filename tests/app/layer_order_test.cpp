// A folder of src/ includes only its own layer and the ones below it: platform, then core,
// reporting, register, reference, movements, consumables, and app above them all. A higher
// window is reached by a command key, the window registry or a main-window hook instead.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

int layer_of(const QString& folder) {
  static const QStringList order = {"platform",  "core",      "reporting", "register",
                                    "reference", "movements", "consumables", "app"};
  return int(order.indexOf(folder));
}

TEST(LayerOrder, NoFolderIncludesAHigherOne) {
  const QString src = QStringLiteral(GDZC_SOURCE_DIR "/src/");
  const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([a-z_]+)/)"),
                                   QRegularExpression::MultilineOption);
  QStringList upward;
  int files = 0;
  QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = path.mid(src.size());
    const int own = layer_of(relative.section(u'/', 0, 0));
    ASSERT_GE(own, 0) << relative.toStdString() << " lies in no known layer";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    ++files;
    const QString text = QString::fromUtf8(f.readAll());
    for (auto m = include.globalMatch(text); m.hasNext();) {
      const QString target = m.next().captured(1);
      const int layer = layer_of(target);
      if (layer > own) upward << relative + QStringLiteral(" includes ") + target + u'/';
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_EQ(upward, QStringList());
}

}  // namespace
