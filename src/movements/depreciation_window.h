#pragma once
// "固定资产折旧管理": the straight-line depreciation of every asset not disposed for the period
// chosen, as a report in the window's own viewer, in one of three layouts. Nothing is stored:
// the amounts are computed for each record as the report fetches it.

#include <QDate>
#include <QDialog>

#include <QHash>

#include <memory>
#include <optional>

#include "movements/depreciation.h"

class QComboBox;
class QDateEdit;

namespace report {
class DisplayViewer;
class Field;
class Report;
}  // namespace report

class DepreciationWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kPeriodDate[] = "日期框1";
  static constexpr char kLayoutBox[] = "组合框1";
  static constexpr char kBuildButton[] = "按钮_计提折旧";
  static constexpr char kPrintButton[] = "按钮_打印";
  static constexpr char kCloseButton[] = "按钮_离开";
  static constexpr char kViewer[] = "GRDisplayViewer1";
  static constexpr char kStatusBar[] = "状态条1";
  static constexpr char kDetailCode[] = "GDZCZJB";
  static constexpr char kSummaryCode[] = "GDZCZJBHZ";
  static constexpr char kAssetQuery[] = "select * from 固定资产 where 清理标志=no";
  enum Layout { kDetailLayout = 0, kDepartmentLayout = 1, kCategoryLayout = 2 };

  explicit DepreciationWindow(QWidget* parent = nullptr);
  ~DepreciationWindow() override;

  // 计提折旧, and a new choice of layout.
  void run_depreciation_report();
  // The report's per-record event.
  void fill_depreciation_record();
  // 打印.
  void print_depreciation_report();

  report::DisplayViewer* viewer() const { return viewer_; }
  report::Report* report() const { return report_.get(); }

 private:
  void find_record_fields();

  QDateEdit* date_ = nullptr;
  QComboBox* layout_ = nullptr;
  report::DisplayViewer* viewer_ = nullptr;
  std::unique_ptr<report::Report> report_;
  // What the last build read once: the period and the layout, and the top-level categories.
  QDate period_;
  int built_layout_ = -1;
  TopCategoryNames top_categories_;
  // The label of each category text met in this build (nullopt: kept as it is).
  QHash<QString, std::optional<QString>> category_labels_;
  // The fields each record is read and written through, found at the start of each fetch.
  struct RecordFields {
    report::Field* years = nullptr;
    report::Field* residual_rate = nullptr;
    report::Field* value = nullptr;
    report::Field* entry_date = nullptr;
    report::Field* category = nullptr;
    report::Field* monthly = nullptr;
    report::Field* accumulated = nullptr;
    bool found = false;
  } fields_;
};
