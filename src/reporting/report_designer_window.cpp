/*
 * Builds the designer window and moves templates between the database table, the category tree and
 * the design widget. Expanding a category reads its templates, and a change of the current node
 * loads one after the edits of the previous one are settled. loaded_id_ says which row the
 * designer belongs to, and stored_text_ is the text that unsaved edits are measured against; both
 * change only with a load or a successful save. The report being designed is shared through
 * report_objects() and outlives the window, so the destructor detaches it.
 */
#include "reporting/report_designer_window.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/runtime_error.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/report_ui/designer_properties.h"
#include "platform/report_ui/designer_widget.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reporting/preview_data.h"
#include "reporting/print_request.h"
#include "reporting/report_import_window.h"
#include "reporting/report_templates.h"

namespace {

constexpr int kDataRole = Qt::UserRole;

void inform(const QString& text, QWidget* parent) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QString(), parent);
}

// The window needs an open database: the handle is dereferenced as it stands.
db::Connection& connection() {
  return *database_handles().connection;
}

// Gives 0 for no item, the value loaded_id_ has while nothing is loaded.
qint64 node_data(const QTreeWidgetItem* item) {
  return item ? item->data(0, kDataRole).toLongLong() : 0;
}

// The tree has two levels, so having a parent is what makes a node a template. The empty
// placeholder child counts as one too, with 0 as its data.
bool is_template_node(const QTreeWidgetItem* item) {
  return item && item->parent();
}
bool is_category_node(const QTreeWidgetItem* item) {
  return item && !item->parent();
}

// Uses the run's shared report and creates it when no ReportObjectsScope has done so.
report::Report& designer_report() {
  auto& r = report_objects().designer_report;
  if (!r) r = std::make_unique<report::Report>();
  return *r;
}

}  // namespace

ReportDesignerWindow::ReportDesignerWindow(const QString& tag, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReportDesignerWindow"));
  setWindowTitle(QStringLiteral("报表设计器"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  // Nine tenths of the screen, at least 960 by 640 where the screen has them.
  QSize size(960, 640);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize room = screen->availableGeometry().size();
    // The lower bound comes first and the screen limit last, so the window never exceeds the
    // screen. A free area of 1920 by 1040 gives 1728 by 936; one of 1000 by 600 gives 960 by 600.
    size = size.expandedTo(room * 0.9).boundedTo(room);
  }
  resize(size);
  ui::set_tag(this, tag);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  splitter_ = ui::make<QSplitter>(this, kSplitter);
  tree_ = ui::make<QTreeWidget>(splitter_, kTree);
  tree_->setHeaderHidden(true);
  // Long names scroll instead of being cut.
  tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree_->header()->setStretchLastSection(false);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  designer_ = ui::make<report::DesignerWidget>(splitter_, kDesigner);
  splitter_->addWidget(tree_);
  splitter_->addWidget(designer_);
  // The tree keeps its width when the window is resized; the designer takes the rest.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({220, 740});
  layout->addWidget(splitter_, 1);

  auto* status = ui::make<QStatusBar>(this, kStatusBar);
  status_first_ = ui::make<QLabel>(status, "状态条1_面板1");
  status_first_->setFixedWidth(180);
  status_second_ = ui::make<QLabel>(status, "状态条1_面板2");
  status->addWidget(status_first_);
  status->addWidget(status_second_, 1);
  layout->addWidget(status);

  category_menu_ = ui::make<QMenu>(this, kCategoryMenu);
  connect(category_menu_->addAction(QStringLiteral("导入模板…")), &QAction::triggered, this,
          [this] { import_template(); });
  template_menu_ = ui::make<QMenu>(this, kTemplateMenu);
  // The menu actions ask for the current node when they are triggered, not when the menu is built.
  connect(template_menu_->addAction(QStringLiteral("导出模板…")), &QAction::triggered, this,
          [this] { export_template(tree_->currentItem()); });
  connect(template_menu_->addAction(QStringLiteral("删除模板…")), &QAction::triggered, this,
          [this] { delete_template(tree_->currentItem()); });
  connect(template_menu_->addAction(QStringLiteral("模板改名…")), &QAction::triggered, this,
          [this] { rename_template(tree_->currentItem()); });

  connect(tree_, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { load_category_templates(item); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, &ReportDesignerWindow::template_chosen);
  connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QTreeWidgetItem* item = tree_->itemAt(pos);
    // Making the clicked node current runs template_chosen, where the operator may cancel and stay
    // on the old node. The menu is therefore chosen by the node that is current afterwards. A
    // click on empty space uses the current node as well.
    if (item) tree_->setCurrentItem(item);
    if (QMenu* menu = menu_for(tree_->currentItem()))
      menu->popup(tree_->viewport()->mapToGlobal(pos));
  });
  // The designer posts each edit into the report itself; its save writes the row.
  connect(designer_, &report::DesignerWidget::saveRequested, this,
          [this] { save_designed_template(); });
  designer_->setPreviewPreparer([this](report::Report& r) { prepare_preview(r); });

  // These two come after the connections and in this order: opening the handed-over template
  // searches the category nodes and relies on the tree's signals to read and load it.
  build_category_tree();
  open_handed_over_template(tag);
}

ReportDesignerWindow::~ReportDesignerWindow() {
  // The designer widget is a child and is destroyed after this body, so it must let go of the
  // shared report here.
  designer_->setReport(nullptr);
  ui::set_tag(this, QString());
}

QTreeWidgetItem* ReportDesignerWindow::add_category_node(const QString& category, int index) {
  auto* node = new QTreeWidgetItem(QStringList{category});
  node->setData(0, kDataRole, kCategoryData);
  node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
  // An empty child makes the node expandable; its real children are read when it expands.
  node->addChild(new QTreeWidgetItem(QStringList{QString()}));
  tree_->insertTopLevelItem(index, node);
  return node;
}

void ReportDesignerWindow::build_category_tree() {
  tree_->clear();
  db::Recordset rs(&connection());
  if (!open_checked(rs, QStringLiteral("select Distinct 分类 from [报表模板] order by 分类 asc")))
    return;
  for (; !rs.eof(); rs.moveNext()) add_category_node(rs.text(0), tree_->topLevelItemCount());
  rs.close();
}

// A tag of " 12 " opens template 12; an empty tag, "abc" or "0" opens nothing.
void ReportDesignerWindow::open_handed_over_template(const QString& tag) {
  bool ok = false;
  const qint64 id = tag.trimmed().toLongLong(&ok);
  if (!ok || id <= 0) return;
  // The template's own category: the manager's list may hold templates of several.
  QString category;
  if (!read_template_category(connection(), id, &category, nullptr)) return;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* node = tree_->topLevelItem(i);
    if (node->text(0) != category) continue;
    // Expanding emits itemExpanded, which replaces the placeholder with the category's templates
    // before the loop below runs.
    node->setExpanded(true);
    for (int j = 0; j < node->childCount(); ++j) {
      if (std::abs(double(node_data(node->child(j)) - id)) <= 1e-7) {
        // Loading happens through the selection signal, as with a click.
        tree_->setCurrentItem(node->child(j));
        return;
      }
    }
    return;
  }
}

void ReportDesignerWindow::load_category_templates(QTreeWidgetItem* category) {
  if (!is_category_node(category)) return;
  // Dropping a selected child moves the selection; that must not load another template.
  const QSignalBlocker quiet(tree_);
  // Removes the placeholder or the nodes of an earlier reading; pointers to them are invalid
  // afterwards. When the query then fails, the category stays empty until it is expanded again.
  qDeleteAll(category->takeChildren());
  db::Recordset rs(&connection());
  if (!open_checked(rs, QStringLiteral("select 名称,id from [报表模板] where 分类=") +
                            quote_sql_text(category->text(0))))
    return;
  for (; !rs.eof(); rs.moveNext()) {
    auto* item = new QTreeWidgetItem(QStringList{rs.text(0)});
    item->setData(0, kDataRole, rs.integer(1));
    item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    category->addChild(item);
  }
  rs.close();
}

// Replaces the designer's report without asking about edits; template_chosen settles them before
// it calls this. When the row cannot be read, the template loaded before stays.
void ReportDesignerWindow::open_template_in_designer(QTreeWidgetItem* item) {
  if (!is_template_node(item)) return;
  const qint64 id = node_data(item);
  const auto text = read_template_text(connection(), id);
  if (!text) return;
  report::Report& r = designer_report();
  r.clear();
  QString error;
  if (!r.loadFromText(*text, &error)) {
    // The shared report was already cleared, so the designer is detached and the id reset. With id
    // 0 neither saving nor the check for edits touches a row.
    designer_->setReport(nullptr);
    loaded_id_ = 0;
    raise_runtime_error(QString::fromLatin1(kReportEngineErrorCode), error);
    return;
  }
  designer_->setReport(&r);
  loaded_id_ = id;
  // Taken from the designer and not from *text, because is_modified compares it with the
  // designer's text; a mere difference in formatting would otherwise count as an edit.
  stored_text_ = designer_->templateText();
  status_first_->setText(item->parent()->text(0));
  status_second_->setText(item->text(0));
}

bool ReportDesignerWindow::save_designed_template() {
  // Nothing is loaded yet: there is no row to write.
  if (loaded_id_ == 0) return false;
  // Pending edits go into the report before either text is taken.
  designer_->postEdits();
  const QString shown = designer_->templateText();
  const QString text = designer_report().saveToText();
  db::Recordset rs(&connection());
  if (!open_checked(rs, QStringLiteral("select * from [报表模板] where id=%1").arg(loaded_id_)))
    return false;
  if (rs.eof()) {
    rs.close();
    report_database_error(QStringLiteral("报表模板中没有这个模板。"));
    return false;
  }
  // The update runs only when the field was accepted; after a failure of either, the pending
  // change is cancelled.
  const bool ok =
      db_checked(rs.setField(QStringLiteral("文件"), text), rs) && db_checked(rs.update(), rs);
  if (!ok) rs.cancelUpdate();
  rs.close();
  if (!ok) return false;
  // Set only after the write succeeded, so a failed save still counts as modified. It keeps the
  // designer's text, while the row received the report's own saved text.
  stored_text_ = shown;
  inform(QStringLiteral("保存成功！"), this);
  return true;
}

// The connection and the organisation are set for any template. The printing command's data
// follows only when a template is loaded, its row is found and a source is registered for its
// code.
void ReportDesignerWindow::prepare_preview(report::Report& r) const {
  const DatabaseHandles& handles = database_handles();
  r.setConnection(handles.connection);
  r.connection_text = handles.connection_string;
  const QString organisation = app_context().organisation_name;
  for (const QString& name : {QStringLiteral("单位名称"), QStringLiteral("使用单位")})
    if (report::Parameter* p = r.parameter(name)) p->setText(organisation);
  QString code;
  if (loaded_id_ == 0 || !read_template_category(connection(), loaded_id_, nullptr, &code)) return;
  const std::optional<TemplatePreviewData> data = template_preview_data(code);
  if (!data) return;
  // Applied after the organisation, so a parameter named in this text gets the value given here.
  r.applyParameterText(data->parameter_text);
  report::RecordSet* rs = r.recordSet();
  // The query is filled in only for a report with a grid whose record set has none of its own, and
  // only when the source supplies one.
  if (!r.grid() || !rs->query_sql.trimmed().isEmpty() || data->query_sql.isEmpty()) return;
  rs->connection_text = handles.connection_string;
  rs->query_sql = data->query_sql;
}

// Compares whole texts, so an edit that is taken back by hand no longer counts.
bool ReportDesignerWindow::is_modified() const {
  if (loaded_id_ == 0) return false;
  designer_->properties()->flush();  // a value still in its editor counts
  return designer_->templateText() != stored_text_;
}

// True means the caller may leave the template. Yes passes on the result of the save, so a failed
// save keeps the operator here; No leaves the edits in the designer, where the next load replaces
// them.
bool ReportDesignerWindow::settle_edits() {
  if (!is_modified()) return true;
  switch (ui::message_box(QStringLiteral("是否保存对模板的修改？"), ui::Buttons::YesNoCancel,
                          ui::Icon::Question, QString(), this)) {
    case ui::Answer::Yes:
      return save_designed_template();
    case ui::Answer::No:
      return true;
    default:
      return false;
  }
}

void ReportDesignerWindow::reject() {
  // Without the call to the base class the dialog stays open.
  if (settle_edits()) QDialog::reject();
}

void ReportDesignerWindow::template_chosen(QTreeWidgetItem* item, QTreeWidgetItem* previous) {
  // Category nodes leave the designer alone. Going from template 12 to its category and back to 12
  // finds the id already loaded, so nothing is read again and unsaved edits survive.
  if (!is_template_node(item) || node_data(item) == loaded_id_) return;
  if (!settle_edits()) {
    // 取消: the tree goes back to where it was, the designer keeps its edits.
    const QSignalBlocker quiet(tree_);
    tree_->setCurrentItem(previous);
    return;
  }
  open_template_in_designer(item);
}

void ReportDesignerWindow::export_template(QTreeWidgetItem* item) {
  if (!is_template_node(item)) return;
  const QString path = with_default_extension(choose_template_file(
      this, QString(), item->text(0), QStringLiteral("报表文件（*.grf）|*.grf"), true));
  if (path.isEmpty()) return;
  // The file gets the text stored in the database; edits not yet saved in the designer are not in
  // it.
  const auto text = read_template_text(connection(), node_data(item));
  if (!text) return;
  inform(write_template_file(path, *text) ? QStringLiteral("模板导出成功！")
                                          : QStringLiteral("模板导出失败！"),
         this);
}

void ReportDesignerWindow::rename_template(QTreeWidgetItem* item) {
  if (!is_template_node(item)) return;
  const auto name = ui::input_box(QStringLiteral("请输入新的模板名称"),
                                  QStringLiteral("编辑模板名称"), item->text(0), this);
  if (!name) return;
  if (!template_name_fits(*name)) return inform(QString::fromUtf8(kTemplateNameTooLong), this);
  // The node's caption changes only after the database took the new name, so the tree shows what
  // is stored.
  if (connection().execute(QStringLiteral("Update [报表模板] set 名称=") + quote_sql_text(*name) +
                           QStringLiteral(" where id=%1").arg(node_data(item))))
    item->setText(0, *name);
  else
    inform(QStringLiteral("模板名称保存 失败！"), this);
}

void ReportDesignerWindow::delete_template(QTreeWidgetItem* item) {
  if (!is_template_node(item)) return;
  const qint64 id = node_data(item);
  // Saving the loaded template needs its row, so that row may not be deleted while it is being
  // designed.
  if (id == loaded_id_) return inform(QStringLiteral("选中模板正在设计中，不允许删除。"), this);
  // The tree's categories are read from the template rows themselves, so a category that lost its
  // last template would disappear from it. The count is of the nodes shown.
  if (item->parent()->childCount() < 2)
    return inform(QStringLiteral("必须保留一个报表模板！"), this);
  if (ui::message_box(QStringLiteral("你确定要删除选中模板吗？"), ui::Buttons::YesNo,
                      ui::Icon::Question, QString(), this) != ui::Answer::Yes)
    return;
  if (connection().execute(QStringLiteral("Delete From [报表模板]  where id=%1").arg(id)))
    delete item;
  else
    inform(QStringLiteral("模板名称删除失败！"), this);
}

void ReportDesignerWindow::import_template() {
  open_report_import(this);
}

QMenu* ReportDesignerWindow::menu_for(QTreeWidgetItem* item) const {
  if (is_category_node(item)) return category_menu_;
  if (is_template_node(item)) return template_menu_;
  return nullptr;
}

// A category node is its own category; null stays null.
QTreeWidgetItem* ReportDesignerWindow::category_of(QTreeWidgetItem* item) const {
  return item && item->parent() ? item->parent() : item;
}

QString ReportDesignerWindow::selected_category_code() const {
  const QTreeWidgetItem* category = category_of(tree_->currentItem());
  return category ? code_of_category(connection(), category->text(0)) : QString();
}

// Walks the nodes in name order, ignoring case. With A and C in the tree, importing into B passes
// A, stops at C and inserts B at index 1; importing into "a" finds A and adds nothing.
void ReportDesignerWindow::show_imported_category(const QString& category) {
  int index = 0;
  for (; index < tree_->topLevelItemCount(); ++index) {
    const int order =
        QString::compare(tree_->topLevelItem(index)->text(0), category, Qt::CaseInsensitive);
    if (order == 0) break;
    if (order > 0) {
      add_category_node(category, index);
      break;
    }
  }
  // Reached at the end only when every name sorts before the new one or the tree is empty. An
  // insertion inside the loop makes the count larger than index, so the node is not added twice.
  if (index == tree_->topLevelItemCount()) add_category_node(category, index);
  if (QTreeWidgetItem* selected = category_of(tree_->currentItem())) {
    // Collapsing first makes the expansion emit its signal again, and that signal is what reads
    // the templates anew. This refreshes the selected node's category, which need not be the
    // imported one.
    selected->setExpanded(false);
    selected->setExpanded(true);
  }
}

void open_report_designer(QWidget* parent, const QString& tag) {
  // The window lives on the stack, so open_modal has to block until it is closed.
  ReportDesignerWindow designer(tag, parent);
  ui::open_modal(&designer);
}
