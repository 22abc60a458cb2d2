#pragma once
// The template text format.
//
// A template is a tree of objects. Each object is a line with its type, its properties one per
// line as Name=Value, its child objects, and a line "End"; each level is indented two blanks
// more than its parent. Lines end with LF (CR LF is accepted on reading).
//
//   Report
//     Title=固定资产清单
//     Page
//       Orientation=Landscape
//     End
//     Parameter
//       Name=单位名称
//     End
//   End
//
// Values are the text after the first "=". A value that begins or ends with a blank, begins with
// a double quote, holds a control character or a backslash-free character that GBK cannot hold
// is written in double quotes with the escapes \\ \" \n \r \t and \uXXXX (UTF-16 units), so the
// text is always representable in GBK, one property per line. Numbers are written in their
// shortest exact decimal form, colours as #RRGGBB, flags as True/False, kinds by their names.
//
// Saving is canonical: known properties in a fixed order and only where they differ from their
// default, then the properties and child objects this program does not know, in the order they
// were read. Hence a text this program saved loads and saves back byte for byte; a text written
// by hand loads to the same template and saves in canonical form.

#include <QString>

#include "platform/report/report.h"

namespace report {

// Parses the text into the generic tree (one root object). False with *error (line number and
// cause) on a broken text.
bool parse_template_tree(const QString& text, RawNode* root, QString* error);
QString write_template_tree(const RawNode& root);

// Escaping of one value as described above.
QString encode_value(const QString& value);
bool decode_value(const QString& written, QString* value);

}  // namespace report
