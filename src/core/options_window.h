#pragma once
// 选项设置: the value lists the asset card and the navigation tree offer. The four dictionary
// tables (计量单位, 资产来源, 职务, 资产状态) and the choice lists of the text custom fields
// (自定项目.项目) are edited one value per line; a save replaces the whole list.
//
// The opener names the list to show first in window_handoff().option_list_name. After a save
// the window's tag is "已更新": its opener refills what shows the lists (the asset card its
// combos); the window itself rebuilds the navigation trees when it closes.

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace db {
class Connection;
}

// Where a list of the window lives.
struct OptionList {
  QString name;         // the item text of 列表框1
  QString table;        // a dictionary table; empty for a custom field
  QString column;       // its value column
  bool custom = false;  // a custom field: its 自定项目 row named `name`, column 项目
};

// The four built-in lists, in the order of 列表框1.
QList<OptionList> builtin_option_lists();
// The list of row `row` of 列表框1 showing `name`: a built-in one, or a custom field.
OptionList option_list_at(int row, const QString& name);

// The box's text split into values: at every line end (CR LF, LF or CR); values are not
// trimmed, empty lines are dropped.
QStringList option_values(const QString& box_text);

// The values shown for a list, one per line.
bool load_option_list(db::Connection& connection, const OptionList& list, QStringList* values,
                      QString* error);

// Replaces the list by the values of `box_text`, all or nothing: the dictionary's rows are
// deleted and the values inserted in one transaction; a custom field's 项目 gets the text with
// CR LF line ends. False with the database's reason, nothing changed.
bool save_option_list(db::Connection& connection, const OptionList& list, const QString& box_text,
                      QString* error);

class OptionsWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kListBox[] = "列表框1";
  static constexpr char kHeading[] = "标签_名称";
  static constexpr char kValuesEdit[] = "编辑框_列表";
  static constexpr char kSaveButton[] = "按钮_保存项目";
  static constexpr char kLeaveButton[] = "按钮_离开";
  // The tag after a save.
  static constexpr char kUpdatedTag[] = "已更新";

  explicit OptionsWindow(QWidget* parent = nullptr);

  void done(int result) override;

 private:
  void fill_list_box();
  void select_handed_list();
  void show_list(int row);
  void save();

  QListWidget* list_box_ = nullptr;
  QLabel* heading_ = nullptr;
  QPlainTextEdit* values_edit_ = nullptr;
  bool closed_ = false;
};

// Opens the window modally on the list `name` (as the menu items 计量单位, 资产来源 and
// 使用情况 do); true when a save changed a list.
bool open_options_window(QWidget* parent, const QString& name);
