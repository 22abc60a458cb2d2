/*
 * Runs a print command up to the report manager, then renders the captured request with the report
 * engine and collects the texts it draws. captured_request yields the PrintRequest; drawn_texts
 * binds it to its template and paints page after page. The whole-value and order checks both build
 * on drawn_texts, so each of them renders the report anew.
 */
#include "print_capture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

#include "core/app_state.h"
#include "core/schema_upgrade.h"
#include "platform/report/report.h"
#include "reporting/report_manager_window.h"
#include "reporting/report_viewer.h"
#include "support/modal_script.h"

namespace movements_test {

using report::DrawnText;

PrintRequest captured_request(const std::function<void()>& print) {
  PrintRequest got;
  test_support::ModalScript modal;
  modal.on<ReportManagerWindow>([&got](ReportManagerWindow* m) {
    // The request is read while the manager is open, and reject() then ends its modal loop so that
    // print() can return. If no manager opens, the caller gets a default-constructed request.
    got = print_request();
    m->reject();
  });
  print();
  return got;
}

std::vector<DrawnText> drawn_texts(const PrintRequest& request, report::PrintNotes* notes) {
  ReportViewerRequest v;
  v.template_text = load_template_file_text(QStringLiteral(GDZC_SOURCE_DIR "/resources/report/") +
                                            request.template_code + QStringLiteral(".grf"));
  v.template_code = request.template_code;
  v.parameter_text = request.parameter_text;
  v.records = request.records;
  v.records_text = request.records_text;
  // Records carried by the request replace the query, so connection and SQL are filled in just for
  // a request without them.
  if (!request.has_records()) {
    v.connection_text = database_handles().connection_string;
    v.query_sql = request.query_sql;
  }
  report::Report r;
  QString error;
  std::vector<DrawnText> out;
  if (!bind_viewer_request(r, v, database_handles().connection_string, &error)) {
    ADD_FAILURE() << error.toStdString();
    return out;
  }
  auto pages = report::makePageSource(r, &error);
  if (!pages) {
    ADD_FAILURE() << error.toStdString();
    return out;
  }
  pages->setDrawReport(&out);
  // The number of pages is not asked for: ensurePage(i) returns false past the last one. The image
  // is a mere paint target, as the result is the list of texts.
  for (int i = 0; pages->ensurePage(i); ++i) {
    QImage image(300, 300, QImage::Format_RGB32);
    QPainter p(&image);
    pages->paintPage(i, p, QRectF(0, 0, image.width(), image.height()));
  }
  // Detaches the collector before `out` goes to the caller.
  pages->setDrawReport(nullptr);
  if (notes) *notes = pages->notes();
  return out;
}

void expect_printed_whole(const PrintRequest& request, const QStringList& values) {
  report::PrintNotes notes;
  const std::vector<DrawnText> texts = drawn_texts(request, &notes);
  // Without this check an empty report would pass the loop over clipped and marked texts.
  ASSERT_FALSE(texts.empty());
  EXPECT_TRUE(notes.empty()) << report::print_notice(notes).toStdString();
  for (const DrawnText& d : texts) {
    EXPECT_FALSE(d.clipped) << d.text.toStdString();
    EXPECT_FALSE(d.marked) << d.text.toStdString();
  }
  for (const QString& value : values) {
    // A value may be part of a longer drawn text here, while printed_order needs the whole text to
    // be equal.
    const bool found = std::any_of(texts.begin(), texts.end(),
                                   [&](const DrawnText& d) { return d.shown.contains(value); });
    EXPECT_TRUE(found) << value.toStdString();
  }
}

QStringList printed_order(const PrintRequest& request, const QStringList& values) {
  QStringList out;
  for (const DrawnText& d : drawn_texts(request, nullptr))
    if (values.contains(d.shown)) out << d.shown;
  return out;
}

// A001, A001, R1 becomes A001, R1, but A001, R1, A001 keeps three entries, so the size tells
// whether equal values stood together.
QStringList runs_of(const QStringList& values) {
  QStringList out;
  for (const QString& v : values)
    if (out.isEmpty() || out.last() != v) out << v;
  return out;
}

}  // namespace movements_test
