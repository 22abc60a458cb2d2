#pragma once
// The statements behind the user windows: adding, deleting, changing a password and writing
// the rights grid back into 用户. Every statement finds its row by 姓名 as a quoted literal.
// A statement that changes no row has failed: the row it was meant for is not there.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace db {
class Connection;
}

// Leading and trailing blanks removed (blanks only, as the add window trims).
QString trim_blanks(const QString& s);
// True when every character of `s` has a GBK form (the digest and the file are GBK).
bool fits_gbk(const QString& s);

enum class AddUserResult { Added, DuplicateName, Failed };
// A row with the trimmed name and the digest of the trimmed password; its rights keep their
// defaults (none). DuplicateName only when a user of that name exists.
AddUserResult add_user_account(db::Connection& connection, const QString& name,
                               const QString& password, QString* error);

bool delete_user_account(db::Connection& connection, const QString& name, QString* error);

// 密码 of the user becomes `digest`.
bool set_user_password_digest(db::Connection& connection, const QString& name,
                              const QString& digest, QString* error);

// The rights grid: its columns after the fixed one, as the grid's heading shows them, and the
// column of 用户 each writes to (统计分析 is 统计).
struct RightsColumn {
  const char* heading;
  const char* column;
};
inline constexpr int kRightsCount = 8;
extern const std::array<RightsColumn, kRightsCount> kRightsColumns;

struct UserRights {
  QString name;
  std::array<bool, kRightsCount> granted{};  // in the order of kRightsColumns
};

// Every user but 管理员, in table order.
bool load_user_rights(db::Connection& connection, std::vector<UserRights>* users, QString* error);
// Writes the rows in one transaction: all or none. A user no longer there fails it.
bool save_user_rights(db::Connection& connection, const std::vector<UserRights>& users,
                      QString* error);
