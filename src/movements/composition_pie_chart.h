#pragma once
// The pie chart of the composition analysis: a caption, one slice per group in proportion to
// its value, and a legend of the groups' labels and values.

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

// A colour given as a Windows RGB value: red in the low byte, then green, then blue.
QColor windows_rgb_colour(qint64 value);

class CompositionPieChart : public QWidget {
  Q_OBJECT

 public:
  struct Slice {
    QString label;
    double value = 0;
    QColor colour;
  };

  static constexpr char kTitle[] = "资  产  构  成";
  static constexpr char kUnit[] = "元";

  explicit CompositionPieChart(QWidget* parent = nullptr);

  void set_caption(const QString& caption);
  QString caption() const { return caption_; }
  // Keeps the first `count` slices and adds empty ones up to it.
  void set_slice_count(int count);
  int slice_count() const { return int(slices_.size()); }
  // The operations below act on the selected slice; a number out of range selects none.
  void select_slice(int index);
  void set_slice_label(const QString& label);
  void set_slice_value(double value);
  void set_slice_colour(const QColor& colour);
  const Slice& slice(int index) const { return slices_.at(size_t(index)); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Slice* selected();
  void paint_pie(QPainter& p, const QRectF& area) const;
  void paint_legend(QPainter& p, const QRectF& area) const;

  QString caption_;
  std::vector<Slice> slices_;
  int selected_ = -1;
};
