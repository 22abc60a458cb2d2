// After a PDF or a print, what the pages could not show is told to the user.

#include <gtest/gtest.h>
#include <QPrinter>
#include <QTemporaryDir>

#include <functional>

#include "platform/report/page_source.h"
#include "platform/report/report.h"
#include "platform/report_ui/print_dialogs.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace {

// A list whose amount column is far too narrow for one of its two figures.
std::unique_ptr<report::Report> narrow_amounts() {
  auto r = std::make_unique<report::Report>();
  r->recordSet()->addField(QStringLiteral("金额"));
  r->ensureGrid()->addColumn(QStringLiteral("金额"), QStringLiteral("金额"),
                             QStringLiteral("金额"), 1.2);
  r->prepareRecordset();
  r->recordSet()->appendRecords({{{QStringLiteral("金额"), QStringLiteral("12.00")}},
                                 {{QStringLiteral("金额"), QStringLiteral("15,044,807,460.00")}}});
  return r;
}

TEST(PrintNotice, PdfAndPrintSayHowManyFiguresWereMarked) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    bool asks_for_a_file;
    std::function<bool(report::PageSource&, QString*)> run;
  } cases[] = {
      {"PDF", true,
       [&](report::PageSource& s, QString* error) {
         return report::save_pdf(s, QString(), QStringLiteral("清单"), nullptr, error);
       }},
      {"print", false, [&](report::PageSource& s, QString* error) {
         report::set_print_question([&](QPrinter& printer, QWidget*) {
           printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
           return true;
         });
         const bool ok = report::print_page_source(s, nullptr, true, 0, nullptr, error);
         report::set_print_question({});
         return ok;
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::ScriptedPrompts prompts;
    test_support::ScriptedFileDialogs files;
    if (c.asks_for_a_file) files.save(dir.filePath(QStringLiteral("清单.pdf")));
    auto r = narrow_amounts();
    QString error;
    auto source = report::makePageSource(*r, &error);
    ASSERT_TRUE(source) << error.toStdString();
    ASSERT_TRUE(c.run(*source, &error)) << error.toStdString();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("1 个数字单元格")))
        << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("###")));
  }
}

}  // namespace
