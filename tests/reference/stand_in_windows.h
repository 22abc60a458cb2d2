#pragma once
// Windows of the higher folders with only the controls the pickers write into, by their kind.
// The register's own target windows (query, batch modify) are the real ones.

#include <QDialog>

namespace reference_test {

// Every target control of every picker, so that each stand-in serves each picker.
void add_target_controls(QDialog* window);

}  // namespace reference_test

class AssetTransferWindow : public QDialog {
  Q_OBJECT

 public:
  AssetTransferWindow() { reference_test::add_target_controls(this); }
};

class BatchLendWindow : public QDialog {
  Q_OBJECT

 public:
  BatchLendWindow() { reference_test::add_target_controls(this); }
};

class AssetLendWindow : public QDialog {
  Q_OBJECT

 public:
  AssetLendWindow() { reference_test::add_target_controls(this); }
};

class DueAnalysisWindow : public QDialog {
  Q_OBJECT

 public:
  DueAnalysisWindow() { reference_test::add_target_controls(this); }
};

class TransferQueryWindow : public QDialog {
  Q_OBJECT

 public:
  TransferQueryWindow() { reference_test::add_target_controls(this); }
};

class LoanQueryWindow : public QDialog {
  Q_OBJECT

 public:
  LoanQueryWindow() { reference_test::add_target_controls(this); }
};
