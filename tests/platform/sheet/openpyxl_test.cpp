// Workbooks read by a second, independent reader (openpyxl), and files in the forms other office
// programs save: shared and inline strings, rich runs, cached formulas, merges, 1904 dates, and
// a first sheet that is not the first member.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <ostream>

#include "platform/sheet/reader.h"
#include "platform/sheet/writer.h"

namespace {

using sheet::Cell;
using sheet::Rows;

// A Python that has openpyxl (scripts/setup installs it for the system's Python).
QString python() {
  // The lambda runs once per process, on the first call, and its result is kept. Probing starts
  // Python and imports openpyxl, so later calls must not pay for it again. The system's Python
  // comes first because the "python3" found through PATH can be another installation with its own
  // set of packages.
  static const QString found = [] {
    for (const char* candidate : {"/usr/bin/python3", "python3"}) {
      QProcess p;
      p.start(QString::fromLatin1(candidate), {"-c", "import openpyxl"});
      // waitForFinished also returns false when the program could not be started, so a missing
      // interpreter just moves on to the next candidate. The exit status is tested before the code
      // because Qt gives the exit code a meaning only after a normal exit.
      if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return QString::fromLatin1(candidate);
    }
    // An empty string means that no candidate could import openpyxl. Each test asserts on this
    // before it calls run_python, which would otherwise start a process with an empty program
    // name.
    return QString();
  }();
  return found;
}

// Runs a Python script with arguments; its standard output parsed as JSON.
QJsonDocument run_python(const char* script, const QStringList& args) {
  QProcess p;
  // With "-c", Python puts the remaining arguments in sys.argv from index 1, which is where the
  // scripts look for their paths. No shell is involved, so paths with spaces or Chinese characters
  // need no quoting.
  p.start(python(), QStringList{"-c", QString::fromUtf8(script)} + args);
  // These are EXPECT and not ASSERT because a fatal assertion returns without a value, which this
  // function's return type does not allow. After a failure the output normally does not parse, and
  // the null document gives an empty array or object, so the callers' comparisons fail too.
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput());
}

// Column A of every row of the first sheet as openpyxl gives it: texts as they are, dates as
// "yyyy-mm-dd", others as Python prints them.
const char kReadColumnA[] = R"(
import sys, json, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
out = []
for row in ws.iter_rows(min_col=1, max_col=1):
    v = row[0].value
    if isinstance(v, datetime.datetime):
        v = v.strftime('%Y-%m-%d') if v.time() == datetime.time(0) else v.isoformat(' ')
    elif v is not None and not isinstance(v, str):
        v = str(v)
    out.append(v)
print(json.dumps(out))
)";

// Each case becomes one row with a single cell, in table order, so index i names the same case in
// the table, in our reader's rows and in openpyxl's list. A new case needs only a table entry,
// plus a higher expected cut count if its text is too long for a cell.
TEST(SheetOpenpyxl, WrittenTextsAndDatesReadBackByBothReaders) {
  ASSERT_FALSE(python().isEmpty()) << "python3-openpyxl is missing: run scripts/setup";
  // The three values differ where writing changes the cell: a text over the limit comes back
  // shorter, and a date before 1900 comes back as a text cell. The last field is a string because
  // the script turns every value that is not empty into text.
  struct Case {
    const char* name;
    Cell written;
    Cell ours;         // what our reader gives back
    QString openpyxl;  // what openpyxl gives back
  };
  // QString counts UTF-16 units, and this character takes one. The case one over the limit ends in
  // a different character, so the comparison also shows that the cut falls at the end of the text.
  const QString max = QString(32767, u'甲');
  // Two characters but three UTF-16 units, since the emoji is a surrogate pair. The comma text
  // check at the end depends on this difference.
  const QString outside_gbk = QStringLiteral("가\U0001F600");
  const auto day = [](int y, int m, int d) { return Cell::fromDate(QDate(y, m, d)); };
  // 0x41 is "A", so "_x0041_" stored as it stands would be decoded to "A". Its first underscore is
  // therefore stored as "_x005F_", 0x5F being the underscore itself. The time of day sits on
  // 1899-12-30, the day of serial 0, so its serial is only a fraction; openpyxl gives a time and
  // not a datetime for it, which the script prints through str().
  const Case cases[] = {
      {"32,767 characters, the most a cell holds", Cell::fromText(max), Cell::fromText(max), max},
      {"32,768 characters: cut to 32,767", Cell::fromText(max + u'乙'), Cell::fromText(max), max},
      {"40,000 characters: cut to 32,767", Cell::fromText(QString(40000, u'乙')),
       Cell::fromText(QString(32767, u'乙')), QString(32767, u'乙')},
      // openpyxl leaves the escapes of inline strings undecoded; office programs and our reader
      // decode them, so the text written escaped reads as it was.
      {"a literal _x0041_", Cell::fromText("_x0041_"), Cell::fromText("_x0041_"), "_x005F_x0041_"},
      {"1900-01-01, the first day of the 1900 system", day(1900, 1, 1), day(1900, 1, 1),
       "1900-01-01"},
      {"1900-02-28, the day before the one that never was", day(1900, 2, 28), day(1900, 2, 28),
       "1900-02-28"},
      {"1900-03-01", day(1900, 3, 1), day(1900, 3, 1), "1900-03-01"},
      {"1899-12-31, before the 1900 system: its text", day(1899, 12, 31),
       Cell::fromText("1899-12-31"), "1899-12-31"},
      {"1066-10-14 with a time: its text",
       Cell::fromDate(QDateTime(QDate(1066, 10, 14), QTime(9, 30), Qt::UTC)),
       Cell::fromText("1066-10-14 09:30:00"), "1066-10-14 09:30:00"},
      {"a time of day alone stays a time",
       Cell::fromDate(QDateTime(QDate(1899, 12, 30), QTime(8, 5, 9), Qt::UTC)),
       Cell::fromDate(QDateTime(QDate(1899, 12, 30), QTime(8, 5, 9), Qt::UTC)), "08:05:09"},
      {"a date and time", Cell::fromDate(QDateTime(QDate(2026, 12, 31), QTime(8, 5, 9), Qt::UTC)),
       Cell::fromDate(QDateTime(QDate(2026, 12, 31), QTime(8, 5, 9), Qt::UTC)),
       "2026-12-31 08:05:09"},
      {"a text outside GBK is kept in a workbook", Cell::fromText(outside_gbk),
       Cell::fromText(outside_gbk), outside_gbk},
  };
  // The directory and its files are removed when the test ends. The Chinese file name takes a path
  // outside ASCII through the writer, our reader and Python's command line.
  QTemporaryDir dir;
  const QString path = dir.filePath("往返.xlsx");
  QString error;
  auto w = sheet::Writer::create(sheet::FileKind::Xlsx, path, &error);
  ASSERT_TRUE(w);
  for (const Case& c : cases) ASSERT_TRUE(w->addRow({c.written})) << c.name;
  // A workbook is a zip archive, whose directory is stored at its end, so neither reader opens the
  // file before finish has succeeded.
  ASSERT_TRUE(w->finish(&error)) << error.toStdString();
  // The two are the texts of 32,768 and 40,000 characters. The text of exactly 32,767 must not
  // count.
  EXPECT_EQ(w->cutCells(), 2);

  Rows ours;
  ASSERT_TRUE(sheet::read_xlsx(path, &ours, &error)) << error.toStdString();
  const QJsonArray theirs = run_python(kReadColumnA, {path}).array();
  // Both sizes are asserted first because the loop indexes the two results by case number. A
  // reader that dropped or added a row would otherwise shift each later comparison or run past the
  // end.
  ASSERT_EQ(ours.size(), std::size(cases));
  ASSERT_EQ(theirs.size(), qsizetype(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ours[i].size(), 1u);
    // EXPECT_TRUE on the comparison, with the first 40 characters as the message, keeps a failure
    // from printing texts of 32,767 characters in full, as EXPECT_EQ would.
    EXPECT_TRUE(ours[i][0] == c.ours) << ours[i][0].toText().left(40).toStdString();
    EXPECT_TRUE(theirs[i].toString() == c.openpyxl) << theirs[i].toString().left(40).toStdString();
  }

  // Comma text cannot hold it: "?" for each character, and the row is counted.
  const QString csv = dir.filePath("往返.csv");
  auto t = sheet::Writer::create(sheet::FileKind::Csv, csv, &error);
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->addRow({Cell::fromText(outside_gbk)}));
  ASSERT_TRUE(t->finish(&error));
  // The count is of rows and not of characters: two characters are lost here, in one row.
  EXPECT_EQ(t->lossyRows(), 1);
  ASSERT_TRUE(sheet::read_csv(csv, &ours, &error));
  // Two marks and not three: the surrogate pair is replaced as one character. The rows read from
  // the workbook were still in "ours", so this also holds read_csv to replacing the old contents;
  // had it appended, the first cell would be the long text of the first case.
  EXPECT_EQ(ours[0][0], Cell::fromText("??"));
}

// Writes the workbooks that other programs make: one by openpyxl itself, and one assembled
// member by member in the form of an office suite's save (rich runs, inline strings, cached
// formula values, the 1904 date system, the first sheet stored second), and that one again with
// its rows and cells out of order, as some writers store them. Prints every value openpyxl
// reads from the first sheet, by cell reference.
const char kMakeWorkbooks[] = R"(
import sys, json, datetime, zipfile, openpyxl
made_by_openpyxl, assembled, shuffled = sys.argv[1], sys.argv[2], sys.argv[3]
wb = openpyxl.Workbook()
ws = wb.active
ws.title = '资产'
ws['A1'] = '资产编号'; ws['B1'] = '入帐日期'; ws['C1'] = '单价'
ws['A2'] = 'A001'; ws['B2'] = datetime.datetime(1900, 1, 1); ws['C2'] = 1234.5
ws['A3'] = '合计'; ws.merge_cells('A3:B3'); ws['C3'] = 1234.5
ws['A4'] = 'A001'
wb.create_sheet('其他')['A1'] = '不读'
wb.save(made_by_openpyxl)

ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
parts = {
 '[Content_Types].xml': '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>',
 '_rels/.rels': '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
 'xl/workbook.xml': '<?xml version="1.0" encoding="UTF-8"?><workbook ' + ns + '><workbookPr date1904="1"/><sheets><sheet name="资产" sheetId="1" r:id="rId3"/><sheet name="其他" sheetId="2" r:id="rId2"/></sheets></workbook>',
 'xl/_rels/workbook.xml.rels': '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>',
 'xl/styles.xml': '<?xml version="1.0" encoding="UTF-8"?><styleSheet ' + ns + '><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border/></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs></styleSheet>',
 'xl/sharedStrings.xml': '<?xml version="1.0" encoding="UTF-8"?><sst ' + ns + ' count="2" uniqueCount="2"><si><t>不读</t></si><si><r><rPr><b/></rPr><t>粗</t></r><r><t xml:space="preserve"> 体</t></r><rPh sb="0" eb="1"><t>ツ</t></rPh></si></sst>',
 'xl/worksheets/sheet1.xml': '<?xml version="1.0" encoding="UTF-8"?><worksheet ' + ns + '><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>',
 'xl/worksheets/sheet2.xml': '<?xml version="1.0" encoding="UTF-8"?><worksheet ' + ns + '><sheetData>'
   '<row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="inlineStr"><is><t>内联</t></is></c><c r="C1"><f>1+1</f><v>2</v></c><c r="D1" t="str"><f>B1&amp;"x"</f><v>内联x</v></c></row>'
   '<row r="2"><c r="A2" s="1"><v>1</v></c><c r="B2" s="1"><v>44925</v></c><c r="C2" t="b"><v>1</v></c><c r="D2"><v>0.5</v></c></row>'
   '<row r="4"><c r="A4" t="inlineStr"><is><t>合并</t></is></c></row>'
   '</sheetData><mergeCells count="1"><mergeCell ref="A4:C4"/></mergeCells></worksheet>',
}
with zipfile.ZipFile(assembled, 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items():
        z.writestr(name, text.encode('utf-8'))
parts['xl/worksheets/sheet2.xml'] = '<?xml version="1.0" encoding="UTF-8"?><worksheet ' + ns + '><sheetData>' \
   '<row r="3"><c r="C3"><v>3</v></c><c r="A3" t="inlineStr"><is><t>甲</t></is></c></row>' \
   '<row r="1"><c r="D1"><v>4</v></c><c r="B1"><v>2</v></c><c r="A1"><v>1</v></c><c r="C1" t="inlineStr"><is><t>丙</t></is></c></row>' \
   '</sheetData></worksheet>'
with zipfile.ZipFile(shuffled, 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items():
        z.writestr(name, text.encode('utf-8'))

def values(path):
    ws = openpyxl.load_workbook(path, data_only=True).worksheets[0]
    out = {}
    for row in ws.iter_rows():
        for c in row:
            v = c.value
            if v is None: continue
            if isinstance(v, datetime.datetime): v = v.strftime('%Y-%m-%d')
            elif isinstance(v, bool): v = 'TRUE' if v else 'FALSE'
            elif isinstance(v, float) and v.is_integer(): v = str(int(v))
            else: v = str(v)
            out[c.coordinate] = v
    return out
print(json.dumps({'openpyxl': values(made_by_openpyxl), 'assembled': values(assembled),
                  'shuffled': values(shuffled)}))
)";

// Turns a zero-based column into its letters: 0 gives "A", 25 gives "Z", 26 gives "AA" and 27
// gives "AB".
QString column_name(int c) {
  QString s;
  // The letters are digits from 1 to 26 with no zero, hence the increment first and the "c - 1" in
  // both places. For 27, c becomes 28: 27 % 26 is 1, which gives "B", then 27 / 26 leaves 1, which
  // gives "A". The last letter comes out first, so each one is prepended.
  for (++c; c > 0; c = (c - 1) / 26) s.prepend(QChar(u'A' + (c - 1) % 26));
  return s;
}

// Our reader and openpyxl are both compared with the same expected map, so a wrong entry in the
// table shows up as a mismatch with openpyxl and cannot pass just because our reader agrees with
// it.
TEST(SheetOpenpyxl, WorkbooksOfOtherProgramsReadAsTheyShow) {
  ASSERT_FALSE(python().isEmpty()) << "python3-openpyxl is missing: run scripts/setup";
  QTemporaryDir dir;
  const QString made = dir.filePath("openpyxl.xlsx");
  const QString assembled = dir.filePath("office.xlsx");
  const QString shuffled = dir.filePath("shuffled.xlsx");
  // Running the script creates the three files, so it must come before any read. The keys of the
  // printed object are the case names used below; renaming a case means renaming its key in the
  // script.
  const QJsonObject theirs = run_python(kMakeWorkbooks, {made, assembled, shuffled}).object();
  struct Case {
    const char* name;
    QString path;
    std::map<QString, QString> expected;  // by cell reference; every other cell empty
    std::vector<sheet::Range> merges;
  };
  // Ranges are zero-based, as first row, first column, last row, last column: A3:B3 is {2, 0, 2,
  // 1}. In the assembled workbook the first listed sheet points through rId3 to sheet2.xml, and
  // reading sheet1.xml would give "不读". A1 joins its two runs, keeps the space between them and
  // leaves out the phonetic "ツ". Serial 1 with a date style is 1904-01-02, because the 1904 system
  // counts from 0. Row 3 is not stored, yet A4 must stay in the fourth row.
  const Case cases[] = {
      {"openpyxl",
       made,
       {{"A1", "资产编号"},
        {"B1", "入帐日期"},
        {"C1", "单价"},
        {"A2", "A001"},
        {"B2", "1900-01-01"},
        {"C2", "1234.5"},
        {"A3", "合计"},
        {"C3", "1234.5"},
        {"A4", "A001"}},
       {{2, 0, 2, 1}}},
      {"assembled",
       assembled,
       {{"A1", "粗 体"},
        {"B1", "内联"},
        {"C1", "2"},
        {"D1", "内联x"},
        {"A2", "1904-01-02"},
        {"B2", "2026-12-31"},
        {"C2", "TRUE"},
        {"D2", "0.5"},
        {"A4", "合并"}},
       {{3, 0, 3, 2}}},
      {"shuffled",
       shuffled,
       {{"A1", "1"}, {"B1", "2"}, {"C1", "丙"}, {"D1", "4"}, {"A3", "甲"}, {"C3", "3"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rows rows;
    QString error;
    std::vector<sheet::Range> merges;
    ASSERT_TRUE(sheet::read_xlsx(c.path, &rows, &error, &merges)) << error.toStdString();
    std::map<QString, QString> ours;
    // The row index is zero-based and references count from 1, hence r + 1. Empty cells are
    // skipped, so it makes no difference whether the reader stores a blank cell or leaves a gap,
    // for instance under a merge.
    for (size_t r = 0; r < rows.size(); ++r)
      for (const auto& [col, cell] : rows[r].stored())
        if (!cell.isEmpty()) ours[column_name(int(col)) + QString::number(r + 1)] = cell.toText();
    EXPECT_EQ(ours, c.expected);
    EXPECT_EQ(merges, c.merges);
    std::map<QString, QString> openpyxl;
    const QJsonObject values = theirs.value(QString::fromLatin1(c.name)).toObject();
    // Copied into a std::map so that both sides have one type and one key order. A missing case
    // name gives an empty object, which then fails against the expected cells.
    for (auto it = values.begin(); it != values.end(); ++it)
      openpyxl[it.key()] = it.value().toString();
    EXPECT_EQ(openpyxl, c.expected);
  }
}

}  // namespace
