#pragma once
// The designer's page canvas: the report's sections as bands across the printable width, their
// controls drawn at their positions, and the detail grid's title and content rows with its
// columns. Controls are selected, moved and resized with the mouse (the lower right corner
// resizes) and the arrow keys (Shift: resize), on a 0.1 cm grid; a column's right edge is
// dragged to change its width.

#include <QWidget>

#include "platform/report_ui/designer_document.h"

namespace report {

// Where the canvas draws an object: a band or a grid row, a control, a column.
struct CanvasItem {
  enum Kind { Band, Box, Column } kind;
  NodePath path;
  QRectF rect;  // in pixels
  QString caption;
};

class DesignerCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit DesignerCanvas(QWidget* parent = nullptr);
  static constexpr double kPixelsPerCm = 96.0 / 2.54;

  void showDocument(const DesignerDocument* doc, const NodePath& selected);
  void setSelected(const NodePath& path);
  NodePath selected() const { return selected_; }
  // The pixel rectangle of the object at that path (invalid when it is not drawn).
  QRectF rectOf(const NodePath& path) const;
  const std::vector<CanvasItem>& items() const { return items_; }
  QSize sizeHint() const override;

 signals:
  void pathSelected(const report::NodePath& path);
  // A control was moved or resized: its new position and size in cm, on the grid.
  void boxGeometryEdited(const report::NodePath& path, double left, double top, double width,
                         double height);
  void columnWidthEdited(const report::NodePath& path, double width);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  void layoutItems();
  void layoutSection(const NodePath& path, const QString& caption, double* y);
  void layoutGrid(const NodePath& path, double* y);
  const CanvasItem* itemAt(const NodePath& path) const;
  const CanvasItem* hit(QPointF p, CanvasItem::Kind kind) const;
  const CanvasItem* columnEdgeAt(QPointF p) const;
  void paintBox(QPainter& p, const CanvasItem& item) const;

  const DesignerDocument* doc_ = nullptr;
  std::vector<CanvasItem> items_;
  NodePath selected_;
  double page_width_px_ = 600;
  double height_px_ = 400;
  // A drag in progress: the control or column, the mode, where it began, its rectangle then.
  enum class Drag { None, Move, Resize, ColumnEdge } drag_ = Drag::None;
  NodePath drag_path_;
  QPointF drag_start_;
  QRectF drag_origin_;
  QRectF drag_rect_;
};

}  // namespace report
