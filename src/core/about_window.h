#pragma once
// 关于...: the program name, the version and the supplier's texts of the branding file.

#include <QDialog>

class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  explicit AboutWindow(QWidget* parent = nullptr);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// "标准版 V:10.30" for 10.3: exactly two decimals.
QString about_version_text(float version_number);
