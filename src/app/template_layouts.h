#pragma once
// The layout kinds of the shipped report templates: lists, cards, vouchers, a form of
// parameters and label sheets, built through the report model so that the files are written in
// the engine's canonical form.

#include <QString>
#include <QStringList>

#include <vector>

#include "platform/report/report.h"

namespace templates {

// How a field is shown: text, money (two decimals, thousands separators, right-aligned and
// summed), a unit price (as money, never summed), a quantity (summed), a whole number, a date,
// a yes/no flag.
enum class Show { Text, Money, Price, Quantity, Number, Date, Flag, Percent };

struct FieldSpec {
  QString name;
  Show show = Show::Text;
  double width = 0;     // grid column width; 0: none (a field without a column)
  QString title = {};   // column title; empty: the name
  QString column = {};  // query column bound; empty: the one named like the field
  QString flag = {};    // flags: "yes-text:no-text"
};

struct ListSpec {
  QString title;
  bool landscape = true;
  QStringList parameters;          // the first is the organisation printed in the page header
  QStringList header_extras = {};  // further parameters shown in the page header
  std::vector<FieldSpec> fields;
  QStringList groups = {};            // group fields, outermost first
  bool group_value_in_header = true;  // false: the group field may be changed by the caller
  bool report_total = true;
  QString query = {};  // the template's own query
  QString sort = {};
};

// A list: page header with the title, the organisation and the print date, the column titles
// on every page, group headers and footers with subtotals, a report total and page N of M.
void build_list(report::Report& r, const ListSpec& spec);

// Label / value pairs of a card or voucher, drawn as a ruled table of `pairs_per_row` pairs.
struct CardSpec {
  QString title;
  QStringList parameters;
  std::vector<FieldSpec> fields;
  int pairs_per_row = 2;
  QString grow_field = {};   // a text that grows over the rest of the card
  QString photo_field = {};  // a picture beside the table
  QString key = {};          // one card per distinct value of this field
  QString signatures = {};   // the signature line under the card
};

// One record a page (grouped by spec.key, detail hidden): a ruled card.
void build_card(report::Report& r, const CardSpec& spec);

struct VoucherSpec {
  QString title;
  QStringList parameters;        // the first: the organisation in the page header
  std::vector<FieldSpec> head;   // header fields, repeated over each voucher's lines
  std::vector<FieldSpec> lines;  // grid columns
  QString key;                   // one voucher per distinct value; empty: all in one
  QString signatures;            // e.g. "经办人：____  审核：____"
};

// Header fields over a ruled grid of lines, sums and a signature line under them.
void build_voucher(report::Report& r, const VoucherSpec& spec);

// A form of parameters only (no records): label / parameter pairs in a ruled table.
void build_parameter_form(report::Report& r, const QString& title, const QStringList& parameters,
                          const QString& signatures);

struct LabelSpec {
  QString title;
  QStringList parameters;
  std::vector<FieldSpec> fields;  // the first is coded as Code 128
};

// An A4 sheet of 3 x 8 labels of 70 x 37 mm.
void build_labels(report::Report& r, const LabelSpec& spec);

}  // namespace templates
