#pragma once
// The program's main window over an empty consumables store: no items, categories or stock
// documents but the categories a fixture names, the organisation 某单位.
#include <initializer_list>

#include "core/app_state.h"
#include "support/main_window_fixture.h"

namespace test_support {

class ConsumablesTest : public MainWindowTest {
 protected:
  // Call from SetUp after MainWindowTest::SetUp.
  void empty_store(std::initializer_list<const char*> categories) {
    app_context().organisation_name = QStringLiteral("某单位");
    QStringList sql{QStringLiteral("delete from 商品"), QStringLiteral("delete from 商品类别"),
                    QStringLiteral("delete from 进销主表"), QStringLiteral("delete from 进销明细")};
    for (const char* name : categories)
      sql << QStringLiteral("insert into 商品类别 (名称) values ('%1')").arg(QString::fromUtf8(name));
    exec(sql);
  }
};

}  // namespace test_support
