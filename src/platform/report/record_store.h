#pragma once

// Shared by the report model's sources: the column storage of a record set and the conversions
// its cells and field values share. Not part of the model's interface.

#include "platform/report/report.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace report {
namespace detail {

bool same_name(const QString& a, const QString& b);
qint64 date_key(const QDateTime& dt);
QDateTime date_from_key(qint64 k);

template <typename T>
T* find_by_name(const std::vector<std::unique_ptr<T>>& v, const QString& name) {
  for (const auto& p : v)
    if (same_name(p->name, name)) return p.get();
  return nullptr;
}

template <typename T>
int index_by_name(const std::vector<std::unique_ptr<T>>& v, const QString& name) {
  for (int i = 0; i < int(v.size()); ++i)
    if (same_name(v[i]->name, name)) return i;
  return -1;
}

// The i-th item, null when i is out of range.
template <typename T>
T* item_at(const std::vector<std::unique_ptr<T>>& v, int i) {
  return i >= 0 && i < int(v.size()) ? v[i].get() : nullptr;
}

enum class Storage { Text, Int, Real, Blob };
inline Storage storage_of(FieldKind k) {
  switch (k) {
    case FieldKind::Text:
      return Storage::Text;
    case FieldKind::Integer:
    case FieldKind::Boolean:
    case FieldKind::Date:
      return Storage::Int;
    case FieldKind::Float:
    case FieldKind::Currency:
      return Storage::Real;
    case FieldKind::Picture:
      return Storage::Blob;
  }
  return Storage::Text;
}

struct ColumnStore {
  Storage storage = Storage::Text;
  FieldKind kind = FieldKind::Text;  // the kind the values were stored as
  std::vector<QString> texts;
  std::vector<qint64> ints;
  std::vector<double> reals;
  std::vector<QByteArray> blobs;
  std::vector<char> nulls;  // 1: no value

  void resize(size_t n) {
    nulls.resize(n, 1);
    switch (storage) {
      case Storage::Text:
        texts.resize(n);
        break;
      case Storage::Int:
        ints.resize(n);
        break;
      case Storage::Real:
        reals.resize(n);
        break;
      case Storage::Blob:
        blobs.resize(n);
        break;
    }
  }
  void clear() {
    texts.clear();
    ints.clear();
    reals.clear();
    blobs.clear();
    nulls.clear();
  }
};

QVariant cell_value(const ColumnStore& c, FieldKind kind, int row);
QString cell_text(const ColumnStore& c, FieldKind kind, int row);
// Stores a value converted to the column's kind; false (and no value) when it does not fit.
bool store_value(ColumnStore& c, FieldKind kind, int row, const QVariant& v);

}  // namespace detail

struct RecordSet::Store {
  std::vector<detail::ColumnStore> cols;  // by field index
  std::vector<int> order;                 // record position -> storage row
  int rows = 0;
  // The column of field f, converted first when the field's kind was changed since.
  detail::ColumnStore& col(int f, FieldKind kind);
};

}  // namespace report
