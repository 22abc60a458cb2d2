/*
 * Converts loosely typed QVariants into the forms the columns store, and stored dates and texts
 * back again. normalize_for_column is the general entry for writing: it picks a converter by
 * column kind and turns a refusal into an error text. The single converters answer nullopt for
 * null as well as for unusable input, so normalize_for_column deals with null before calling them,
 * and its own nullopt means a refused value. Nothing here keeps state between calls.
 */
#include "platform/db/values.h"

#include <QStringDecoder>
#include <cmath>

namespace db {

QString stored_text(const char* p, qsizetype n) {
  // The literals are chars like p[0], so the comparison holds whether char is signed or not; the
  // length test goes first because the text may be shorter than three bytes.
  if (n >= 3 && p[0] == '\xEF' && p[1] == '\xBB' && p[2] == '\xBF') {
    QStringDecoder keep(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return keep(QByteArrayView(p, n));
  }
  return QString::fromUtf8(p, n);
}

QDateTime zero_date() {
  return QDateTime(QDate(kZeroYear, kZeroMonth, kZeroDay), QTime(0, 0));
}

QString format_stored_date(const QDateTime& value) {
  return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<QString> normalize_date(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  QDateTime dt;
  switch (value.typeId()) {
    case QMetaType::QDateTime:
      dt = value.toDateTime();
      break;
    case QMetaType::QDate:
      dt = QDateTime(value.toDate(), QTime(0, 0));
      break;
    case QMetaType::QTime:
      // A bare time is placed on the zero date: 08:30 becomes 1899-12-30 08:30:00.
      dt = QDateTime(zero_date().date(), value.toTime());
      break;
    case QMetaType::QString:
    case QMetaType::QByteArray:
      dt = text::read_date(value.toString());
      break;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      dt = text::ole_to_date(value.toDouble());
      break;
    default:
      break;
  }
  // Also catches the types without a case above, for which dt is still the invalid default.
  if (!dt.isValid()) return std::nullopt;
  // Seconds are the finest unit stored.
  dt.setTime(QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
  // The milliseconds were cut off, not rounded, so 10:15:59.900 is stored as 10:15:59.
  return format_stored_date(dt);
}

QDateTime parse_stored_date(const QVariant& stored) {
  if (!stored.isValid() || stored.isNull()) return {};
  switch (stored.typeId()) {
    case QMetaType::QDateTime:
      return stored.toDateTime();
    case QMetaType::QDate:
      return QDateTime(stored.toDate(), QTime(0, 0));
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return text::ole_to_date(stored.toDouble());
    default:
      break;
  }
  const QString text = stored.toString();
  // The stored form is the common case: parse it without a regular expression.
  if (text.size() == 19 && text[4] == u'-' && text[7] == u'-' && text[10] == u' ') {
    // Fixed offsets of the full form: in "2024-03-05 14:07:09" the month starts at 5, the day at
    // 8, the hour at 11, the minute at 14 and the second at 17.
    const QDate d(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    const QTime t(text.mid(11, 2).toInt(), text.mid(14, 2).toInt(), text.mid(17, 2).toInt());
    // A text with the right layout but impossible parts, such as month 13, falls through to the
    // general reader.
    if (d.isValid() && d.year() >= 100 && t.isValid()) return QDateTime(d, t);
  }
  return text::read_date(text);
}

std::optional<int> normalize_yes_no(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? -1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      // Tested as a double, so that a fraction counts too: 0.5 gives -1, where a cast to int would
      // give 0.
      return value.toDouble() != 0 ? -1 : 0;
    default:
      break;
  }
  const auto b = text::read_yes_no(value.toString());
  if (!b) return std::nullopt;
  return *b ? -1 : 0;
}

double round_money(double value) {
  // Infinity and NaN have no ten-thousandths to round and pass through unchanged.
  if (!std::isfinite(value)) return value;
  // Through the decimal text so that 0.00005 (binary 0.0000499...) rounds up as a decimal would.
  const double scaled = value * 10000.0;
  // std::round takes halves away from zero, 2.5 to 3 and -2.5 to -3, so this result stands for
  // whole numbers and exact halves.
  double r = std::round(scaled);
  // A whole number of ten-thousandths (most amounts) needs no decimal text.
  if (scaled != std::trunc(scaled) && std::fabs(scaled - std::trunc(scaled)) != 0.5) {
    // Six decimals absorb the binary error before rounding: a scaled 2.49999999 becomes "2.500000"
    // and then 3, where rounding it directly would give 2. In the same way 1.23456 scales to
    // 12345.6 and ends as 1.2346.
    const QString txt = QString::number(scaled, 'f', 6);
    r = std::round(txt.toDouble());
  }
  return r / 10000.0;
}

std::optional<double> to_double(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  switch (value.typeId()) {
    case QMetaType::Bool:
      // True is -1 here as well, matching the stored form of a yes/no value.
      return value.toBool() ? -1.0 : 0.0;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return value.toDouble();
    default:
      break;
  }
  return text::parse_number(value.toString());
}

std::optional<QVariant> normalize_for_column(const QVariant& value, ColumnKind kind,
                                             QString* error) {
  if (!value.isValid() || value.isNull()) return QVariant();
  auto fail = [&](const QString& what) -> std::optional<QVariant> {
    if (error) *error = what;
    return std::nullopt;
  };
  switch (kind) {
    case ColumnKind::Date: {
      // A blank text clears the field instead of being refused; the numeric kinds below do the
      // same, while Text and Memo keep it as a text.
      if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return QVariant();
      auto d = normalize_date(value);
      if (!d) return fail(QStringLiteral("'%1' 不是日期").arg(value.toString()));
      return QVariant(*d);
    }
    case ColumnKind::YesNo: {
      auto b = normalize_yes_no(value);
      if (!b) return fail(QStringLiteral("'%1' 不是是/否值").arg(value.toString()));
      return QVariant(qint64(*b));
    }
    case ColumnKind::Integer: {
      if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return QVariant();
      const auto d = to_double(value);
      // Either step may refuse: the text may not be a number, or whole_number may give no result;
      // both end in the same error.
      const auto n = d ? text::whole_number(*d) : std::nullopt;
      if (!n) return fail(QStringLiteral("'%1' 不是数字").arg(value.toString()));
      // Jet rounds a fraction written into an integer column (half to even).
      return QVariant(*n);
    }
    case ColumnKind::Single:
    case ColumnKind::Double:
    case ColumnKind::Currency: {
      if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return QVariant();
      auto d = to_double(value);
      if (!d) return fail(QStringLiteral("'%1' 不是数字").arg(value.toString()));
      if (kind == ColumnKind::Currency) return QVariant(round_money(*d));
      // The trip through float drops the digits a Single cannot hold, so 0.1 is stored as about
      // 0.100000001.
      if (kind == ColumnKind::Single) return QVariant(double(float(*d)));
      return QVariant(*d);
    }
    case ColumnKind::Text:
    case ColumnKind::Memo: {
      if (value.typeId() == QMetaType::Bool) return QVariant(value.toBool() ? "True" : "False");
      if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return QVariant(*normalize_date(value));
      // As Jet's CStr writes it, and as a number literal is written into a text column.
      if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QVariant(text::cstr_number_text(value.toDouble()));
      return QVariant(value.toString());
    }
    case ColumnKind::Unknown:
      break;
  }
  // A column of unknown kind takes the value as it came.
  return value;
}

}  // namespace db
