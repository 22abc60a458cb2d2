#pragma once
// The asset card's writes as plain functions: the INSERT and UPDATE of 固定资产 from the card's
// values, and the save of an asset with its custom-field row and its configuration rows in one
// transaction.

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

struct AssetCardValues {
  QString number;  // as checked: trimmed
  QDate registered;
  QString registrar;
  QString name;
  QString category;
  QString model;
  QString maker;
  QDate made;
  double quantity = 0;
  double price = 0;
  double total = 0;
  QString department;
  QString location;
  QString custodian;
  QString state;
  QString source;
  QDate entered;
  double life = 0;
  double residual = 0;
  QString unit;
  QString remark;
};

// The value of a category's configuration item typed for the asset: 资产配置 (zcbh, pzid, pztext).
struct AssetConfigValue {
  qint64 item_id = 0;
  QString text;
};

QString asset_insert_sql(const AssetCardValues& v);
// `number`: the asset the card loaded; its 资产编号 is not changed.
QString asset_update_sql(const AssetCardValues& v, const QString& number);

// One custom field's value for the asset's 自定数据 row; a null value writes NULL.
struct CustomFieldValue {
  QString column;
  QVariant value;
};

struct AssetSave {
  AssetCardValues values;
  bool is_new = true;
  QString loaded_number;  // the asset an update writes
  // The configuration rows; nullopt when the category shows no items (the asset keeps none).
  std::optional<std::vector<AssetConfigValue>> config;
  std::vector<CustomFieldValue> custom;  // the columns written; those left out keep their value
};

// The asset row, its 自定数据 row (added when missing), its 资产配置 rows and, for a new asset,
// the numbering counter, all or nothing. False with the database's text in *error.
bool save_asset_rows(db::Connection& connection, const AssetSave& save, QString* error);

// The asset's configuration rows replaced by `config` (none when nullopt).
bool save_asset_config_items(db::Connection& connection, const QString& number,
                             const std::optional<std::vector<AssetConfigValue>>& config);
