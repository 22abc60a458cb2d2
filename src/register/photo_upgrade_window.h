#pragma once
// "升级资产照片": moves the photos that older databases kept in 照片 into files of 资产照片/
// with one 图片文件 row each, and, as a step of its own, drops 照片 and compacts the file.

#include <QDialog>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

class PhotoUpgradeWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kUpgradeButton[] = "按钮1";
  static constexpr char kDropButton[] = "按钮3";
  static constexpr char kLeaveButton[] = "按钮2";

  explicit PhotoUpgradeWindow(QWidget* parent = nullptr);

  void upgrade_photo_storage();
  void drop_legacy_photos();
};

// How many photos of 照片 have no 图片文件 row of their asset naming a file of 资产照片/ with
// the same bytes; nullopt when 照片 is not there (any more).
std::optional<int> unmigrated_legacy_photos(db::Connection& connection);

// Compacts the database at `path` (through the program's connection when it has that file
// open): 0 done, 1 the database cannot be opened, 2 the compaction failed, 3 the file could not
// be replaced. A failure keeps the database as it was; *error says why.
int compact_access_database(const QString& path, const QString& password, bool use_password,
                            QString* error = nullptr);
