#pragma once
// "COM端口设置": connects to the terminal and fetches its count list zc_total.dat into the run
// folder; on success the stocktake window analyses it.

#include <QDialog>

class QComboBox;

class TerminalPortWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kInterface[] = "组合框_接口类型";
  static constexpr char kPort[] = "组合框_接口序号";
  static constexpr char kOkButton[] = "按钮1";
  static constexpr char kExitButton[] = "按钮2";
  static constexpr char kUploadTag[] = "上传";
  // The count list on the terminal, as the upload asks for it.
  static constexpr char kTerminalCountFile[] = "c:\\data\\zc_total.dat";

  explicit TerminalPortWindow(QWidget* parent = nullptr);

  void confirm();
  // The port is open; closes it in every outcome. True when the file arrived.
  bool upload_stocktake_file();

 private:
  QComboBox* interface_ = nullptr;
  QComboBox* port_ = nullptr;
};
