#pragma once
// Removing assets with everything that hangs on their numbers, and setting or clearing the
// audit mark of the ticked assets. Each command runs in one transaction: a failure keeps every
// row and says why.

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// Deletes the assets and their rows in 附属设备, 资产借出, 资产维修, 资产调拨, 折旧, 照片,
// 图片文件, 自定数据 and 资产配置, all or nothing. The photo files named in 图片文件 that lie
// inside 资产照片/ go only after the commit (a file that cannot be removed is passed over).
// False with the database's text in *error.
bool delete_asset_rows(db::Connection& connection, const QStringList& numbers, QString* error);

// The path of a photo file named in 图片文件 (run folder's 资产照片/ + name); "" for a name that
// would lead outside that folder.
QString asset_photo_file_path(const QString& file_name);

// 资产删除: the asset of the current row, after its checks and the question; the list reloads
// with its query and the row that followed the deleted one becomes current.
void delete_current_asset();
// 批量删除: the ticked assets (the current row when none is ticked).
void delete_ticked_assets();

// Sets (with the user and the day) or clears the audit mark of the assets, all or nothing.
bool set_assets_audited(db::Connection& connection, const QStringList& numbers, bool audited,
                        const QString& user_name, const QDate& day, QString* error);

// 批量审核 and 批量消审 of the ticked assets.
void audit_ticked_assets();
void unaudit_ticked_assets();
