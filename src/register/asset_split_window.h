#pragma once
// "固定资产拆分": turns one asset of several pieces into separate assets of one piece each. The
// opener puts the source's number in the tag; the window shows the source, generates one row
// per new asset, stores them all or none and offers to delete the source.

#include <QDialog>
#include <QString>

class QTableWidget;

class AssetSplitWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kSourceGroup[] = "分组框_被拆分资产";
  static constexpr char kRegisterDateBox[] = "日期框_登记日期";
  static constexpr char kRegistrarBox[] = "编辑框_登记人员";
  static constexpr char kNumberBox[] = "编辑框_资产编号";
  static constexpr char kNameBox[] = "编辑框_资产名称";
  static constexpr char kModelBox[] = "编辑框_规格型号";
  static constexpr char kCategoryBox[] = "组合框_资产类别";
  static constexpr char kMakerBox[] = "编辑框_生产厂家";
  static constexpr char kMadeDateBox[] = "日期框_出厂日期";
  static constexpr char kSourceCombo[] = "组合框_资产来源";
  static constexpr char kDepartmentBox[] = "组合框_使用部门";
  static constexpr char kStateCombo[] = "组合框_使用情况";
  static constexpr char kLocationBox[] = "组合框_存放地点";
  static constexpr char kEntryDateBox[] = "日期框_入帐日期";
  static constexpr char kCustodianCombo[] = "组合框_保管人员";
  static constexpr char kLifeBox[] = "编辑框_预计使用年限";
  static constexpr char kResidualBox[] = "编辑框_净残值率";
  static constexpr char kUnitCombo[] = "组合框_计量单位";
  static constexpr char kQuantityBox[] = "编辑框_数量";
  static constexpr char kPriceBox[] = "编辑框_单价";
  static constexpr char kTotalBox[] = "编辑框_资产总价";
  static constexpr char kRemarkBox[] = "编辑框_备注";
  static constexpr char kWarningLabel[] = "标签_警告";
  static constexpr char kHintLabel[] = "标签_提示";
  static constexpr char kCountCombo[] = "组合框_拆分数量";
  static constexpr char kGrid[] = "VSFlexGrid1";
  static constexpr char kGenerateButton[] = "按钮1";
  static constexpr char kSaveButton[] = "按钮2";
  static constexpr char kLeaveButton[] = "按钮3";
  // The most pieces one split makes (the list offers 1 to 20; more may be typed).
  static constexpr int kMaxPieces = 100;
  static constexpr int kColumnCount = 20;

  explicit AssetSplitWindow(QWidget* parent = nullptr);

  QTableWidget* grid() const { return grid_; }

  // The asset of the tag into the panel (run when the window is first shown).
  void load_split_source_asset();
  void generate_split_rows();
  void save_split_rows();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool store_rows();

  QTableWidget* grid_ = nullptr;
  bool loaded_ = false;
};
