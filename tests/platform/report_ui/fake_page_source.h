#pragma once
// A page source of N numbered pages for the print viewer's tests: each page shows "第 n 页"
// in its middle, and the source records which pages were laid out, asked for and painted.

#include <QFont>
#include <QPainter>
#include <QSizeF>

#include <algorithm>
#include <vector>

#include "platform/report/page_source.h"

namespace viewer_test {

class FakePageSource : public report::PageSource {
 public:
  explicit FakePageSource(int pages, QSizeF size_cm = QSizeF(21.0, 29.7))
      : pages_(pages), size_(size_cm) {}

  bool complete() const override { return laid_out_ == pages_; }
  int pagesLaidOut() const override { return laid_out_; }
  bool ensurePage(int index) override {
    if (index < 0) return false;
    laid_out_ = std::max(laid_out_, std::min(index + 1, pages_));
    return index < pages_;
  }
  int pageCount() override {
    laid_out_ = pages_;
    return pages_;
  }
  QSizeF pageSizeCm(int) override { return size_; }
  void paintPage(int index, QPainter& p, const QRectF& target) override {
    painted.push_back(index);
    if (index >= laid_out_) painted_before_layout = true;
    p.save();
    p.setPen(Qt::black);
    p.drawRect(target.adjusted(1, 1, -1, -1));
    QFont f = p.font();
    f.setPixelSize(std::max(4, int(target.height() / 20)));
    p.setFont(f);
    p.drawText(target, Qt::AlignCenter, QStringLiteral("第 %1 页").arg(index + 1));
    p.restore();
  }

  std::vector<int> painted;
  bool painted_before_layout = false;

 private:
  int pages_;
  QSizeF size_;
  int laid_out_ = 0;
};

}  // namespace viewer_test
