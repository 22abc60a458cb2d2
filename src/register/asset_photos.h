#pragma once
// The names of new photo files in 资产照片/.

#include <QString>

// The asset number with "/", "\", ":" and ".." made "_": the first part of its photo files.
QString photo_name_stem(const QString& asset_number);
// The asset number with "/", "\", ":" and ".." made "_", the uptime and ".jpg": a name that
// stays inside the folder.
QString photo_file_name_for(const QString& asset_number, qint64 uptime_ms);
// A path in 资产照片/ that no file has yet (the name in *file_name); "" when none is found.
QString free_photo_path(const QString& asset_number, QString* file_name);
