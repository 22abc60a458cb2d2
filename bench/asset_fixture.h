/*
 * Fills an upgraded register with made-up but repeatable data. fill_register is the entry: it
 * writes the lookup tables and trees, collecting in Dimensions the texts that assets refer to,
 * then inserts assets that pick from those texts at random, and finally gathers the planner's
 * statistics. The generator starts from a fixed seed, so the same row count gives the same assets
 * on every run. Failures are printed to stderr and passed up as false. The functions expect a
 * database that has not been filled before.
 */
#pragma once
// A register of realistic size for benchmarks and for looking at the main window: categories in
// two levels, departments in three, locations in two, sources, usage states, employees, custom
// fields with choice lists, and N assets spread over them (dates over twenty years, a few
// disposed, a few audited), each with its custom-field row. The database must have the current
// layout already (the start-up's upgrade has run); rows go in through SQLite directly, in one
// transaction: this is set-up, not what is measured.

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace asset_fixture {

// A linear congruential generator whose state wraps modulo 2^64. The sequence depends on the seed
// and the order of calls alone, so adding, removing or moving a draw in a filling loop changes all
// data after it.
struct Lcg {
  uint64_t s = 20261231;
  uint32_t next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    // Keeps the upper 31 bits, because the low bits of such a generator repeat after short
    // periods.
    return uint32_t(s >> 33);
  }
  // Gives 0 to n - 1; n must be above zero, since it is the divisor.
  int below(int n) { return int(next() % uint32_t(n)); }
};

// Runs SQL that returns no rows of interest. On failure it prints the message with the statement
// and frees the message, which SQLite allocated.
inline bool exec(sqlite3* h, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return true;
  std::fprintf(stderr, "fixture: %s in %s\n", err ? err : "?", sql.c_str());
  sqlite3_free(err);
  return false;
}

// Makes an SQL text literal, doubling quotes inside: O'Neil becomes 'O''Neil'.
inline std::string q(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// The texts as an asset row stores them, full paths and not IDs. fill_dimensions leaves 56
// categories, 60 departments, 12 locations and 160 users here.
struct Dimensions {
  std::vector<std::string> categories;   // "101001 计算机"
  std::vector<std::string> departments;  // "总部\财务部\出纳组"
  std::vector<std::string> locations;    // "一号楼\三层"
  std::vector<std::string> users;
};

// Code first, then name. The six subcategories are repeated under each of these, giving 8 * (1 +
// 6) = 56 entries.
inline const char* const kTopCategories[][2] = {
    {"101", "电子设备"}, {"102", "办公家具"}, {"103", "运输车辆"}, {"104", "通用设备"},
    {"105", "专用设备"}, {"106", "房屋建筑"}, {"107", "图书档案"}, {"108", "仪器仪表"}};
inline const char* const kSubCategories[] = {"计算机", "打印机", "空调", "桌椅", "柜子", "服务器"};
inline const char* const kTopDepartments[] = {"总经理办公室", "财务部", "人事部",
                                              "技术部",       "市场部", "后勤部"};
inline const char* const kSubDepartments[] = {"一科", "二科", "三科"};
inline const char* const kTeams[] = {"甲组", "乙组"};
inline const char* const kBuildings[] = {"一号楼", "二号楼", "仓库"};
inline const char* const kFloors[] = {"一层", "二层", "三层", "四层"};
inline const char* const kSources[] = {"购入", "自建", "调入", "捐赠", "租入"};
inline const char* const kStates[] = {"正常使用", "闲置", "维修中", "出借中", "待报废"};
inline const char* const kSurnames[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴"};
inline const char* const kGivenNames[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "军",
                                          "洋", "勇", "艳", "杰", "涛", "明", "超", "霞"};
inline const char* const kModels[] = {"T480", "M7206", "KFR-35", "HX-120", "D5", "X-200"};
inline const char* const kMakers[] = {"联想", "惠普", "格力", "海尔", "得力", "戴尔"};
inline const char* const kColours[] = {"红色", "蓝色", "黑色", "白色"};

// The lookup tables and trees; returns the texts the assets refer to.
inline bool fill_dimensions(sqlite3* h, Dimensions* d) {
  // Failures are collected and the filling goes on, so one run prints all the statements that
  // fail.
  bool ok = true;
  for (const auto& top : kTopCategories) {
    ok &= exec(h, "insert into 资产类别 (类别名称,类别编码,类别说明,上级编码) values (" +
                      q(top[1]) + "," + q(top[0]) + ",'','')");
    d->categories.push_back(std::string(top[0]) + " " + top[1]);
    // Starts again at 1 under each top category, so the codes are 101001 to 101006, then 102001
    // and so on.
    int n = 1;
    for (const char* sub : kSubCategories) {
      char code[16];
      std::snprintf(code, sizeof code, "%s%03d", top[0], n++);
      ok &= exec(h, "insert into 资产类别 (类别名称,类别编码,类别说明,上级编码) values (" + q(sub) +
                        "," + q(code) + ",''," + q(top[0]) + ")");
      d->categories.push_back(std::string(code) + " " + sub);
    }
  }
  for (const char* top : kTopDepartments) {
    ok &= exec(h, "insert into 部门 (部门,上级) values (" + q(top) + ",0)");
    // Has to be read before the next insert replaces it. The children store this ID as their
    // parent; 0 marks a top entry.
    const int top_id = int(sqlite3_last_insert_rowid(h));
    for (const char* sub : kSubDepartments) {
      ok &= exec(
          h, "insert into 部门 (部门,上级) values (" + q(sub) + "," + std::to_string(top_id) + ")");
      const int sub_id = int(sqlite3_last_insert_rowid(h));
      d->departments.push_back(std::string(top) + "\\" + sub);
      for (const char* team : kTeams) {
        ok &= exec(h, "insert into 部门 (部门,上级) values (" + q(team) + "," +
                          std::to_string(sub_id) + ")");
        d->departments.push_back(std::string(top) + "\\" + sub + "\\" + team);
      }
    }
    // Top departments can be picked as well, so each contributes 1 + 3 * (1 + 2) = 10 texts. Their
    // place in the list affects which one a given draw picks.
    d->departments.push_back(top);
  }
  for (const char* building : kBuildings) {
    ok &= exec(h, "insert into 存放地点 (存放地点,上级) values (" + q(building) + ",0)");
    const int id = int(sqlite3_last_insert_rowid(h));
    for (const char* floor : kFloors) {
      ok &= exec(h, "insert into 存放地点 (存放地点,上级) values (" + q(floor) + "," +
                        std::to_string(id) + ")");
      // Floors alone are collected, so no asset stands in a building as a whole.
      d->locations.push_back(std::string(building) + "\\" + floor);
    }
  }
  // The initial database lists most sources and states already: each is listed once.
  for (const char* s : kSources)
    ok &= exec(h, "insert into 资产来源 (资产来源) select " + q(s) +
                      " where not exists (select 1 from 资产来源 where 资产来源=" + q(s) + ")");
  for (const char* s : kStates)
    ok &= exec(h, "insert into 资产状态 (状态) select " + q(s) +
                      " where not exists (select 1 from 资产状态 where 状态=" + q(s) + ")");
  int e = 1;
  for (const char* surname : kSurnames)
    for (const char* given : kGivenNames) {
      const std::string name = std::string(surname) + given;
      char no[16];
      // Numbers run from E0001 to E0160, one for each pairing of 10 surnames with 16 given names.
      std::snprintf(no, sizeof no, "E%04d", e++);
      ok &= exec(h, "insert into 员工 (编号,姓名,部门) values (" + q(no) + "," + q(name) + ",'')");
      d->users.push_back(name);
    }
  // The choices are kept in one text, separated by CR LF.
  ok &= exec(h,
             "insert into 自定项目 (项目名称,字段类型,项目) values ('颜色',1,'红色' || char(13) || "
             "char(10) || '蓝色' || char(13) || char(10) || '黑色' || char(13) || char(10) || "
             "'白色')");
  ok &= exec(h, "insert into 自定项目 (项目名称,字段类型,项目) values ('保修期',2,'')");
  // Both columns must exist before fill_assets prepares its insert into this table. SQLite refuses
  // to add a column twice, so a second call on the same database returns false.
  ok &= exec(h, "alter table 自定数据 add column 颜色 text(50)");
  ok &= exec(h, "alter table 自定数据 add column 保修期 text(50)");
  return ok;
}

// `rows` assets numbered ZC000001 on, with their custom-field rows.
inline bool fill_assets(sqlite3* h, const Dimensions& d, int rows) {
  Lcg rng;
  sqlite3_stmt* a = nullptr;
  sqlite3_stmt* b = nullptr;
  const char* asset_sql =
      "insert into 固定资产 "
      "(资产编号,登记日期,登记人员,资产类别,资产名称,规格型号,生产厂家,出厂日期,"
      "资产数量,计量单位,资产单价,资产总价,使用部门,存放地点,使用人,使用情况,资产来源,入帐日期,"
      "预计使用年限,净残值率,备注,清理日期,清理方式,清理标志,mark,审核,审核日期,审核人) values "
      "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,?)";
  if (sqlite3_prepare_v2(h, asset_sql, -1, &a, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(h, "insert into 自定数据 (资产编号,颜色,保修期) values (?,?,?)", -1, &b,
                         nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "fixture: %s\n", sqlite3_errmsg(h));
    return false;
  }
  // Without the surrounding transaction SQLite would commit every one of the two inserts per asset
  // by itself, which is far slower.
  bool ok = exec(h, "begin");
  for (int r = 1; r <= rows && ok; ++r) {
    char no[16], reg[32], made[32], audited_on[32];
    std::snprintf(no, sizeof no, "ZC%06d", r);
    // Years run from 2005 to 2025. Days stop at 28, so every combination is a real date, February
    // included.
    const int year = 2005 + rng.below(21), month = 1 + rng.below(12), day = 1 + rng.below(28);
    std::snprintf(reg, sizeof reg, "%04d-%02d-%02d 00:00:00", year, month, day);
    // Made one to three years before registration, so the order of the two dates is always
    // plausible.
    std::snprintf(made, sizeof made, "%04d-%02d-%02d 00:00:00", year - 1 - rng.below(3), month,
                  day);
    std::snprintf(audited_on, sizeof audited_on, "%04d-%02d-%02d 00:00:00", year, month, day);
    const std::string& category = d.categories[size_t(rng.below(int(d.categories.size())))];
    // Takes what follows the first space: "101001 计算机" gives 计算机.
    const std::string name = category.substr(category.find(' ') + 1);
    const int count = 1 + rng.below(4);
    // From 100 to 50,000 in steps of 100, with half a unit added about every second time.
    const double price = 100.0 * (1 + rng.below(500)) + 0.5 * rng.below(2);
    // About one in 50, or some 2,000 of 100,000 assets. The flag decides state, disposal date,
    // manner and mark together, so a disposed asset is consistent in all four.
    const bool disposed = rng.below(50) == 0;
    const bool audited = rng.below(4) == 0;
    // The running parameter index. Every bind below, including those for null, must advance it
    // exactly once and follow the column order of asset_sql. The column mark has a literal 0 there
    // and so no bind.
    int i = 1;
    auto text = [&](const std::string& s) {
      // SQLite copies the text, because many arguments are temporaries that are gone before the
      // step.
      sqlite3_bind_text(a, i++, s.c_str(), -1, SQLITE_TRANSIENT);
    };
    text(no);
    text(reg);
    text("管理员");
    text(category);
    text(name);
    text(kModels[rng.below(6)]);
    text(kMakers[rng.below(6)]);
    text(made);
    sqlite3_bind_double(a, i++, count);
    text("台");
    sqlite3_bind_double(a, i++, price);
    sqlite3_bind_double(a, i++, price * count);
    text(d.departments[size_t(rng.below(int(d.departments.size())))]);
    text(d.locations[size_t(rng.below(int(d.locations.size())))]);
    text(d.users[size_t(rng.below(int(d.users.size())))]);
    text(disposed ? "已清理" : kStates[rng.below(5)]);
    text(kSources[rng.below(5)]);
    text(reg);
    sqlite3_bind_int(a, i++, 5 + rng.below(6));
    sqlite3_bind_double(a, i++, 0.05);
    text(rng.below(5) == 0 ? "年度采购" : "");
    // Null and not an empty text for an asset still in use; the audit date below is treated the
    // same way.
    if (disposed)
      text("2026-06-30 00:00:00");
    else
      sqlite3_bind_null(a, i++);
    text(disposed ? "报废" : "");
    // Flags are stored as -1 and 0, the way Access keeps its yes/no values.
    sqlite3_bind_int(a, i++, disposed ? -1 : 0);
    sqlite3_bind_int(a, i++, audited ? -1 : 0);
    if (audited)
      text(audited_on);
    else
      sqlite3_bind_null(a, i++);
    text(audited ? "管理员" : "");
    ok &= sqlite3_step(a) == SQLITE_DONE;
    // A statement must be reset before new values can be bound. The old ones needn't be cleared,
    // as each row binds every parameter again.
    sqlite3_reset(a);
    sqlite3_bind_text(b, 1, no, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(b, 2, kColours[rng.below(4)], -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(b, 3, rng.below(2) ? "三年" : "一年", -1, SQLITE_TRANSIENT);
    ok &= sqlite3_step(b) == SQLITE_DONE;
    sqlite3_reset(b);
  }
  // Printed before the statements are finalized and the transaction is ended, as later calls
  // replace the connection's message.
  if (!ok) std::fprintf(stderr, "fixture: %s\n", sqlite3_errmsg(h));
  sqlite3_finalize(a);
  sqlite3_finalize(b);
  // True needs both good inserts and a successful commit; after a rollback the result is false
  // even if the rollback itself worked.
  return exec(h, ok ? "commit" : "rollback") && ok;
}

// The planner's statistics as the program's first session leaves them (its connection runs
// PRAGMA optimize when it closes), so that every measured run plans its queries alike.
inline bool fill_register(sqlite3* h, int rows) {
  // Each step runs only if the one before succeeded. ANALYZE comes last, so its statistics
  // describe the filled tables. With 0 rows the lookup tables are still filled, but there are no
  // assets.
  Dimensions d;
  return fill_dimensions(h, &d) && fill_assets(h, d, rows) && exec(h, "ANALYZE");
}

}  // namespace asset_fixture
