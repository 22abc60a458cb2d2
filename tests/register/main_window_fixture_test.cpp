// The shared main-window fixture that the register and every layer above it build on: the
// shipped templates stored in place of the layout's placeholders, the list template the list
// shows.

#include <QDir>

#include "register/asset_list.h"
#include "register/register_fixture.h"

namespace register_test {
namespace {

TEST_F(RegisterTest, EveryShippedTemplateIsStoredOnceInPlaceOfThePlaceholders) {
  QStringList codes;
  for (const QString& file : QDir(QStringLiteral(GDZC_SOURCE_DIR "/resources/report"))
                                 .entryList({QStringLiteral("*.grf")}, QDir::Files, QDir::Name))
    codes << file.chopped(4) + QStringLiteral("|1");
  QStringList stored = rows(QStringLiteral(
      "select 文件名, count(*) from [报表模板] group by 文件名"));
  stored.sort(Qt::CaseInsensitive);
  codes.sort(Qt::CaseInsensitive);
  EXPECT_EQ(stored, codes);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from [报表模板] where 文件='[Report]'")),
            QStringList({"0"}));
  EXPECT_EQ(load_report_template_text(QString::fromUtf8(kMainListTemplateCode)).isEmpty(), false);
}

}  // namespace
}  // namespace register_test
