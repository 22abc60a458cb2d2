#pragma once
// "下载盘点数据到盘点机": the active assets (all, of a location and the locations below it, of a
// department and those below it) in a grid, sent to the terminal as zc_total.dat and
// zc_index.dat (RS-232) or built into zc.sdb (WinCE).

#include <QDialog>

#include <vector>

#include "movements/terminal_exchange.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class TextGridModel;

class TerminalDownloadWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kByLocation[] = "单选框_存放地点";
  static constexpr char kByDepartment[] = "单选框_使用部门";
  static constexpr char kAll[] = "单选框_全部";
  static constexpr char kPrompt[] = "标签1";
  static constexpr char kItem[] = "组合框_项目";
  static constexpr char kQueryButton[] = "按钮_查询";
  static constexpr char kSendButton[] = "按钮1";
  static constexpr char kLeaveButton[] = "按钮_离开";
  static constexpr char kInterface[] = "组合框_接口类型";
  static constexpr char kPort[] = "组合框_接口序号";
  static constexpr char kGrid[] = "表格_资产表";
  static constexpr char kStatusBar[] = "状态条1";

  explicit TerminalDownloadWindow(QWidget* parent = nullptr);
  ~TerminalDownloadWindow() override;

  // The query of 查询 for the current choice.
  QString query_sql() const;
  void load_assets_for_download(const QString& sql);
  // 按钮1: by the selected interface.
  void send_grid();
  // Writes and sends the two text files; the port is open and is closed in every outcome.
  void download_grid_to_terminal();
  void build_stocktake_sqlite();

  const std::vector<DownloadRow>& rows() const { return rows_; }
  TextGridModel* model() const { return model_; }

 private:
  void build_controls();
  void choose_locations();
  void choose_departments();
  bool refuse_unsafe_numbers();

  QRadioButton* by_location_ = nullptr;
  QRadioButton* by_department_ = nullptr;
  QRadioButton* all_ = nullptr;
  QLabel* prompt_ = nullptr;
  QComboBox* item_ = nullptr;
  QComboBox* interface_ = nullptr;
  QComboBox* port_ = nullptr;
  QTableView* grid_ = nullptr;
  TextGridModel* model_ = nullptr;
  std::vector<DownloadRow> rows_;
};

// Every storage location as its path ("一号楼\三层"), parents before their children.
QStringList location_paths();
