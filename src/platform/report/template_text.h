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
// Values are the text after the first "=", as they stand. A value that begins or ends with a
// blank, begins with a double quote, or holds a control character or a character that GBK
// cannot hold is written in double quotes with the escapes \\ \" \n \r \t and \uXXXX (UTF-16
// units), so the text is always representable in GBK and keeps one property per line. Numbers
// are written in their shortest exact decimal form, colours as #RRGGBB, flags as True/False,
// kinds and alignments by their names.
//
// Saving is canonical: known properties in a fixed order and only where they differ from their
// default, then the properties and child objects this program does not know, in the order they
// were read. Hence a text this program saved loads and saves back byte for byte; a text written
// by hand loads to the same template and saves in canonical form. Of an object that may appear
// once (Page, RecordSet, TitleCell, ...) the first is the known one and any further one is kept
// as unknown; the known one is left out when it holds only defaults, unless such a further one
// is kept, so that the text loads back to the same template.
//
// Objects and their known properties, in canonical order (lengths in centimetres):
//   Report        Version=1, Unit=cm, Title, ConnectionText, FontName, FontSize, FontBold,
//                 FontItalic, FontUnderline, OneRecordPerPage; children Page, LabelSheet,
//                 Parameter*, RecordSet, ReportHeader*, PageHeader, DetailGrid, Detail,
//                 PageFooter, ReportFooter*
//   Page          PaperWidth, PaperHeight, Orientation (Portrait/Landscape), LeftMargin,
//                 RightMargin, TopMargin, BottomMargin, PaperName, PrinterName, Copies (1)
//   LabelSheet    Across, Down (0: no label sheet), LabelWidth, LabelHeight, ColumnGap, RowGap;
//                 the Detail section is drawn once per record in each label
//   Parameter     Name, Kind, Value
//   RecordSet     ConnectionText, QuerySQL, SortFields (ProgramSupplied is read, never
//                 written); children Field*
//   Field         Name, Kind (Text/Integer/Float/Currency/Boolean/Date/Picture), DBColumn, Tag,
//                 Format
//   ReportHeader, ReportFooter, PageHeader, PageFooter, Detail, GroupHeader, GroupFooter
//                 Name, Height, Visible, BackColor, CanGrow, CanShrink, NewPageBefore,
//                 NewPageAfter, RepeatOnEveryPage, KeepTogether; children Box*
//   DetailGrid    FrozenColumns, TitleRowHeight, ContentRowHeight, ShowColumnLines,
//                 ShowRowLines, ColumnLineColor, RowLineColor; children Column*, Group*
//   Column        Name, Width, Visible; children TitleCell, ContentCell
//   TitleCell, ContentCell
//                 Text, DataField, Format, HAlign, VAlign, Font..., ForeColor, BackColor,
//                 WordWrap, FreeCell, Borders (None), BorderWidth, BorderColor (#000000),
//                 BorderStyle; children Box*
//   Group         Name, ByField, KeepTogether, PageBreak, RepeatHeader, HideDetail; children
//                 GroupHeader, GroupFooter
//   Box           Kind (StaticText/Field/Parameter/Summary/Picture/Barcode/Line/Rectangle/
//                 PageNumber/Date/SubReport), Name, Left, Top, Width, Height, Dock (None/Fill),
//                 Visible, Text, DataField, Parameter, Format, SummaryFunction
//                 (Sum/Count/Average/Min/Max), SummaryRange (Band/Page/Running), PictureIndex
//                 (-3 ticked, -4 unticked), SizeMode (KeepRatio/Stretch/Center), BarcodeType,
//                 BarcodeShowText (True), BarcodeModuleWidth, BarcodeErrorLevel (1-4: L/M/Q/H),
//                 HAlign (Left/Center/Right), VAlign (Top/Middle/Bottom), WordWrap, Font...,
//                 ForeColor, BackColor, BorderWidth, Borders (Left|Top|Right|Bottom, all),
//                 BorderColor (#000000), BorderStyle (Solid/Dash/Dot/DashDot), SpanFrom, SpanTo
//                 (grid column names), LinkFields ("child=parent;name");
//                 a SubReport box holds a child Report
//
// Text of StaticText and PageNumber boxes may hold references [#name#]: a field of the current
// record, else a parameter, else PageNumber or PageCount. A Picture box shows its field (image
// data or a file name), else its PictureIndex, else the image file its Text names; relative
// names are taken from the run folder.

#include <QString>

#include "platform/report/report.h"

namespace report {

// Objects nest at most this deep (the root is level 1).
inline constexpr int kMaxTemplateDepth = 64;

// Parses the text into the generic tree (one root object). False with *error (line number and
// cause) on a broken text or one nested deeper than kMaxTemplateDepth.
bool parse_template_tree(const QString& text, RawNode* root, QString* error);
QString write_template_tree(const RawNode& root);

// Escaping of one value as described above.
QString encode_value(const QString& value);
bool decode_value(const QString& written, QString* value);

}  // namespace report
