#pragma once
// The asset card "固定资产增加": enters a new asset (tag "增加"), copies the asset of the main
// list's current row into a new one (tag "复制", which becomes "增加" at creation), or shows and
// changes that asset (tag "修改"). The opener sets the tag; the card builds itself for it when
// it is first shown. Saving writes the asset, its custom-field row and its configuration rows in
// one transaction.

#include <QDialog>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

#include "register/asset_record.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class AssetCardWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kModeAdd[] = "增加";
  static constexpr char kModeModify[] = "修改";
  static constexpr char kModeCopy[] = "复制";
  // The tag a window that changed a list of the card leaves when it closes.
  static constexpr char kUpdatedTag[] = "已更新";
  static constexpr int kWidth = 804;
  static constexpr int kHeight = 593;
  static constexpr int kNarrowWidth = 754;      // a loaded asset whose category has no items
  static constexpr int kCategoryWidth = 810;    // after a category was chosen

  // Above the tabs.
  static constexpr char kAuditGroup[] = "分组框_审核";
  static constexpr char kAuditStateLabel[] = "标签_审核状态";
  static constexpr char kAuditorLabel[] = "标签_审核人";
  static constexpr char kAuditDateLabel[] = "标签_审核日期";
  static constexpr char kApproveButton[] = "按钮_审核通过";
  static constexpr char kCancelAuditButton[] = "按钮_取消审核";
  static constexpr char kDateFrame[] = "外形框_日期";
  static constexpr char kRegisterDateBox[] = "日期框_登记日期";
  static constexpr char kRegistrarBox[] = "编辑框_登记人员";
  static constexpr char kContinuousFrame[] = "外形框_连续";
  static constexpr char kContinuousCheck[] = "选择框_连续增加";
  static constexpr char kCopyRecordCheck[] = "选择框_复制记录";
  static constexpr char kTabs[] = "选择夹1";
  // The asset fields.
  static constexpr char kNumberBox[] = "编辑框_资产编号";
  static constexpr char kNameBox[] = "编辑框_资产名称";
  static constexpr char kCategoryBox[] = "组合框_资产类别";
  static constexpr char kModelBox[] = "编辑框_规格型号";
  static constexpr char kMakerBox[] = "编辑框_生产厂家";
  static constexpr char kMadeDateBox[] = "日期框_出厂日期";
  static constexpr char kSourceCombo[] = "组合框_资产来源";
  static constexpr char kStateCombo[] = "组合框_使用情况";
  static constexpr char kDepartmentBox[] = "编辑框_使用部门";
  static constexpr char kLocationBox[] = "组合框_存放地点";
  static constexpr char kCustodianCombo[] = "组合框_保管人员";
  static constexpr char kEntryDateBox[] = "日期框_入帐日期";
  static constexpr char kLifeBox[] = "编辑框_预计使用年限";
  static constexpr char kResidualBox[] = "编辑框_净残值率";
  static constexpr char kUnitCombo[] = "组合框_计量单位";
  static constexpr char kQuantityBox[] = "编辑框_数量";
  static constexpr char kPriceBox[] = "编辑框_单价";
  static constexpr char kTotalBox[] = "编辑框_资产总价";
  static constexpr char kRemarkBox[] = "编辑框_备注";
  static constexpr char kConfigLabel[] = "标签_资产配置";
  static constexpr char kConfigGrid[] = "表格_配置";
  // The buttons beside the fields.
  static constexpr char kCategoryPickerButton[] = "调出资产类别窗口";
  static constexpr char kDepartmentPickerButton[] = "调出使用部门窗口";
  static constexpr char kCustodianPickerButton[] = "调出保管人员窗口";
  static constexpr char kLocationPickerButton[] = "调出存放地点窗口";
  static constexpr char kSourceOptionsButton[] = "调出资产来源窗口";
  static constexpr char kStateOptionsButton[] = "调出使用情况窗口";
  static constexpr char kUnitOptionsButton[] = "调出计量单位窗口";
  // The other tabs.
  static constexpr char kAttachedGrid[] = "表格_附属资产";
  static constexpr char kAttachedAddButton[] = "按钮_附属_新增";
  static constexpr char kAttachedEditButton[] = "按钮_附属_修改";
  static constexpr char kAttachedDeleteButton[] = "按钮_附属_删除";
  static constexpr char kAttachedSaveButton[] = "按钮_附属_保存";
  static constexpr char kAttachedCancelButton[] = "按钮_附属_取消";
  static constexpr char kAttachedLabelButton[] = "按钮_条码打印_附属";
  static constexpr char kAttachedGroup[] = "分组框附属";
  static constexpr char kAttachedCodeBox[] = "编辑框_附属_编码";
  static constexpr char kAttachedDateBox[] = "日期框_附属_入帐日期";
  static constexpr char kAttachedNameBox[] = "编辑框_附属_资产名称";
  static constexpr char kAttachedQuantityBox[] = "编辑框_附属_数量";
  static constexpr char kAttachedPriceBox[] = "编辑框_附属_单价";
  static constexpr char kAttachedAmountBox[] = "编辑框_附属_金额";
  static constexpr char kAttachedRemarkBox[] = "编辑框_附属_备注";
  static constexpr char kCustomFieldPanel[] = "图片框1";
  static constexpr char kLabelTemplate[] = "标签_模板";
  static constexpr char kEditTemplate[] = "编辑框_模板";
  static constexpr char kDateTemplate[] = "日期框_模板";
  static constexpr char kComboTemplate[] = "组合框_模板";
  // The property of a custom-field control that names its 自定数据 column.
  static constexpr char kCustomColumnProperty[] = "custom_column";
  static constexpr char kPhotoBox[] = "图片框_照片";
  static constexpr char kAddPhotoButton[] = "按钮_新建照片";
  static constexpr char kDeletePhotoButton[] = "按钮_删除照片";
  static constexpr char kPreviousPhotoButton[] = "超级按钮_上一条";
  static constexpr char kNextPhotoButton[] = "超级按钮_下一条";
  static constexpr char kPhotoModeCombo[] = "组合框_图片显示方式";
  static constexpr char kPhotoCounter[] = "标签_数量提示";
  // Below the tabs.
  static constexpr char kBrowseGroup[] = "分组框_浏览";
  static constexpr char kFirstButton[] = "按钮_首记录";
  static constexpr char kPreviousButton[] = "按钮_上一条";
  static constexpr char kNextButton[] = "按钮_下一条";
  static constexpr char kLastButton[] = "按钮_尾记录";
  static constexpr char kLabelPrintButton[] = "按钮_条码打印";
  static constexpr char kCardPrintButton[] = "按钮2";
  static constexpr char kSaveButton[] = "按钮_确定";
  static constexpr char kLeaveButton[] = "按钮_取消";

  explicit AssetCardWindow(QWidget* parent = nullptr);
  ~AssetCardWindow() override;

  // Creation by the tag (runs once, when the card is first shown).
  void create_card();
  // The asset of the main list's current row into the card; the copy form leaves out the
  // asset's identity, its audit state, its attached items and its photo.
  void load_asset_into_card(bool for_copy = false);
  void fill_asset_card_combos();
  void fill_custodian_combo_by_department();
  void clear_asset_card();
  void apply_category_to_asset_card(const QString& category_text);
  void recompute_asset_total();

  // The custom fields' labels and value controls on 图片框1, in the order of 自定项目.
  void build_custom_field_controls();
  // The 自定数据 row of the card's asset into the controls; every control empty without one.
  void load_custom_values_into_card();
  // Enter or Tab in a numeric or date control moves to the next value control (the first after
  // the last) when that is a numeric or date control. True when the key was taken.
  bool move_to_next_custom_control(QWidget* from, int key);
  // The custom-field controls in their order.
  QList<QWidget*> custom_field_controls() const;

  // "第一条", "上一条" or "下一条".
  void show_asset_photo(const QString& which);
  void display_current_photo();
  void add_asset_photo();
  void delete_asset_photo();

  void add_attached_item();
  void edit_attached_item();
  void save_attached_item();
  void cancel_attached_item();
  void delete_attached_item();
  void print_attached_item_labels();
  void recompute_attached_amount();

  bool validate_asset_card();
  void save_asset_card();

  void approve_asset_on_card();
  void cancel_asset_audit_on_card();
  void print_asset_card();
  void print_asset_label();

  void go_to_first_asset();
  void go_to_previous_asset();
  void go_to_next_asset();
  void go_to_last_asset();

  QString mode() const;
  qint64 card_asset_id() const { return card_asset_id_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_top_controls();
  void build_field_page();
  void build_other_pages();
  void build_bottom_controls();
  void build_attached_page();
  void build_photo_page();
  void show_photo_picture(const QString& path);
  void set_attached_editing(bool editing);
  void connect_handlers();
  void close_up_layout();
  void set_edit_buttons_enabled(bool enabled);
  void apply_audit_state(bool audited, const QString& auditor, const QString& audit_date);
  void fill_attached_grid();
  void fill_configuration_grid(const QString& category_text, bool load_values);
  void show_configuration_panel(bool shown, int width);
  void navigate_to(int row);
  void open_picker(const char* command_key);
  void open_options(const char* list_name);
  bool print_checks(const QString& not_saved_text);
  void open_print(const QString& template_code, bool with_parameter);
  QString control_text(const char* name) const;
  void set_control_text(const char* name, const QString& text);
  std::optional<AssetSave> read_card(bool is_new);
  // The values of the custom-field controls to write; nullopt (with a message and the focus on
  // the box) for a number that is none.
  std::optional<std::vector<CustomFieldValue>> read_custom_values();
  // Every custom control empty (a date box in its empty state).
  void clear_custom_controls();
  void focus_control(const char* name);

  bool created_ = false;
  bool enter_moves_focus_ = true;
  qint64 card_asset_id_ = 0;
  int custom_control_count_ = 0;
  qint64 edited_attached_id_ = 0;  // the item 修改 took; its row may move meanwhile
  int edited_attached_row_ = -1;
  // The shown asset's photo rows (ID, 文件名); read at its first photo, emptied by navigation.
  struct PhotoRow {
    qint64 id = 0;
    QString file_name;
  };
  std::vector<PhotoRow> photos_;
  bool photos_open_ = false;
  int photo_at_ = -1;
  QImage photo_image_;

  QGroupBox* audit_group_ = nullptr;
  QGroupBox* date_frame_ = nullptr;
  QGroupBox* continuous_frame_ = nullptr;
  QGroupBox* browse_group_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QLabel* config_label_ = nullptr;
  QTableWidget* config_grid_ = nullptr;
  QTableWidget* attached_grid_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* leave_button_ = nullptr;
};
