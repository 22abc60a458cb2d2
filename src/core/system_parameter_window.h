#pragma once
// 系统参数定义: automatic asset numbering and asset auditing, the one row of syspara. A save
// takes effect at once: SystemSettings, the menu items 批量审核 and 批量消审 and the list's audit
// column.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;

namespace db {
class Connection;
}

struct SystemParameterValues {
  bool auto_numbering = false;
  QString number_prefix;
  QString number_length;  // as typed
  QString number_start;
  bool audit_enabled = false;
};

// The refusal of the values in the order of the checks; empty when they may be saved. The
// length is the number the text starts with (none: 0), at least 3; the start number's GBK
// bytes may not exceed it; its whole part must fit the integer column.
QString check_system_parameters(const SystemParameterValues& values);
// The integer stored for the length: its number truncated (after the checks).
int stored_number_length(const QString& length_text);

// Writes the first row of syspara (adding it to an empty table). False with the reason.
bool save_system_parameters(db::Connection& connection, const SystemParameterValues& values,
                            QString* error);

class SystemParameterWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kAutoNumberingBox[] = "选择框_启用自动编号";
  static constexpr char kPrefixEdit[] = "编辑框_编号前缀";
  static constexpr char kLengthEdit[] = "编辑框_编号长度";
  static constexpr char kStartEdit[] = "编辑框_初始编号";
  static constexpr char kAuditBox[] = "选择框_启用审核";
  static constexpr char kSaveButton[] = "按钮_保存";
  static constexpr char kLeaveButton[] = "按钮_离开";

  explicit SystemParameterWindow(QWidget* parent = nullptr);

  // The three numbering boxes follow the tick of 启用自动编号.
  void update_numbering_fields_state();

 private:
  void load();
  void save();

  QCheckBox* auto_numbering_ = nullptr;
  QLineEdit* prefix_ = nullptr;
  QLineEdit* length_ = nullptr;
  QLineEdit* start_ = nullptr;
  QCheckBox* audit_ = nullptr;
};
