#pragma once
// The analyses' tests: an empty register to fill with assets of chosen values, the request a
// print hands to the report manager, and what the viewer draws of it with the shipped template.

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

#include "movements_fixture.h"
#include "platform/report/page_source.h"
#include "reporting/print_request.h"

namespace movements_test {

struct TestAsset {
  QString number;
  QString source = QStringLiteral("购入");
  QString department = QStringLiteral("办公室");
  QString usage = QStringLiteral("正常使用");
  double quantity = 1;
  double total = 1000;
  int life_years = 5;
  QDate booked = QDate(2015, 2, 10);
  QDate disposed;  // invalid: active
};

class AnalysisTest : public MovementsTest {
 protected:
  void SetUp() override;
  // The asset and its custom-field row.
  void add(const TestAsset& a);
  // The request that `print` hands to the report manager, which is closed at once.
  static PrintRequest captured(const std::function<void()>& print);
  // The texts the viewer draws for the request with the shipped template, on every page;
  // fails the test when any of them is clipped or the engine has a note.
  static std::vector<report::DrawnText> drawn(const PrintRequest& request);
  static bool drawn_contains(const std::vector<report::DrawnText>& texts, const QString& value);
};

}  // namespace movements_test
