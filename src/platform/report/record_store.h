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

// The texts of a column: each cell holds the number of its text in the column's list of texts,
// where a text that many records repeat (a department, a category, a unit) is kept once: such a
// cell costs 4 bytes instead of a string's 24 and more. A text written into one cell is that
// cell's own entry, so the others keep theirs.
struct TextColumn {
  std::vector<quint32> ids;           // by storage row
  std::vector<QString> entries{{}};   // entry 0: the empty text
  std::vector<char> own{0};           // 1: the entry belongs to one cell only

  const QString& at(size_t row) const { return entries[ids[row]]; }
  size_t size() const { return ids.size(); }
  void resize(size_t n) { ids.resize(n, 0); }
  void reserve(size_t n) { ids.reserve(n); }
  void clear() {
    ids.clear();
    entries.assign(1, QString());
    own.assign(1, 0);
  }
  // A cell's text of its own.
  void set(size_t row, QString t) {
    const quint32 id = ids[row];
    if (own[id]) {
      entries[id] = std::move(t);
      return;
    }
    ids[row] = add(std::move(t), true);
  }
  // A new entry; `owned` when no other cell is to share it.
  quint32 add(QString t, bool owned) {
    entries.push_back(std::move(t));
    own.push_back(owned ? 1 : 0);
    return quint32(entries.size() - 1);
  }
};

struct ColumnStore {
  Storage storage = Storage::Text;
  FieldKind kind = FieldKind::Text;  // the kind the values were stored as
  TextColumn texts;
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
