// The Jet SQL translator on arbitrary text, against a small fixed schema.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "platform/db/dialect.h"

namespace {

// Three table names share one immutable column list, so arbitrary text can easily name a known
// table, join two of them or meet ambiguous columns.
class Catalog : public db::SchemaCatalog {
 public:
  Catalog() {
    using K = db::ColumnKind;
    auto col = [](const char* name, K kind, int length = 0) {
      db::ColumnInfo c;
      c.name = QString::fromUtf8(name);
      c.kind = kind;
      c.text_length = length;
      return c;
    };
    columns_ = std::make_shared<const std::vector<db::ColumnInfo>>(std::vector<db::ColumnInfo>{
        col("ID", K::Integer), col("资产编号", K::Text, 20), col("资产名称", K::Text, 50),
        col("资产单价", K::Currency), col("资产数量", K::Double), col("折旧率", K::Single),
        col("入帐日期", K::Date), col("是否报废", K::YesNo), col("备注", K::Memo)});
  }
  // Names match regardless of case, so "A" finds "a". An unknown table yields null, and the
  // translator has to cope with that as well.
  std::shared_ptr<const std::vector<db::ColumnInfo>> columns(const QString& table) const override {
    for (const char* known : {"固定资产", "a", "b"})
      if (table.compare(QString::fromUtf8(known), Qt::CaseInsensitive) == 0) return columns_;
    return nullptr;
  }

 private:
  std::shared_ptr<const std::vector<db::ColumnInfo>> columns_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the column list is built once and not for each input.
  static const Catalog catalog;
  const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  // The result is ignored: a refused statement is as good as a translated one, as long as the call
  // returns.
  db::translate(sql, catalog);
  db::TranslateOptions rowids;
  rowids.expose_rowids = true;
  // The same text again, because exposing row ids is a separate option of the translation.
  db::translate(sql, catalog, rowids);
  return 0;
}
