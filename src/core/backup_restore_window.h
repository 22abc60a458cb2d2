#pragma once
// 数据备份与恢复: a wizard of three pages in 选择夹1 — the choice, the backup, the restore. The
// program's connection stays open throughout: a backup copies the committed database to the
// chosen file, a restore replaces the database by the chosen copy after checking it.

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QTabWidget;

class BackupRestoreWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kPages[] = "选择夹1";
  static constexpr char kBackupChoice[] = "单选框_备份数据";
  static constexpr char kRestoreChoice[] = "单选框_恢复数据";
  static constexpr char kNextButton[] = "超级按钮_下一步一";
  static constexpr char kEndButton[] = "超级按钮_结束一";
  static constexpr char kToDiskChoice[] = "单选Y";
  static constexpr char kBackPageOneButton[] = "超级按钮_上一步";
  static constexpr char kBackupButton[] = "超级按钮_备份数据";
  static constexpr char kBackupDoneButton[] = "超级按钮_完成";
  static constexpr char kFileEdit[] = "编辑框1";
  static constexpr char kChooseFileButton[] = "按钮1";
  static constexpr char kBackPageTwoButton[] = "超级按钮_上一步二";
  static constexpr char kRestoreButton[] = "超级按钮_恢复数据";
  static constexpr char kRestoreDoneButton[] = "超级按钮_恢复完成";

  explicit BackupRestoreWindow(QWidget* parent = nullptr);

 private:
  QWidget* build_choice_page();
  QWidget* build_backup_page();
  QWidget* build_restore_page();
  void back_up();
  void choose_restore_file();
  void restore();

  QTabWidget* pages_ = nullptr;
  QRadioButton* backup_choice_ = nullptr;
  QRadioButton* to_disk_ = nullptr;
  QLineEdit* file_edit_ = nullptr;
};
