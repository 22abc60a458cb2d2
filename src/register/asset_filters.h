#pragma once
// The filters that narrow the main list: a selected item of 树型框导航, a double-clicked item
// of 树型框分类导航, a number scanned into 编辑框资产编号. Each builds one statement from the
// default list query and hands it to load_main_asset_list. The filters do not combine.
//
// Every value goes in as a quoted literal; a custom field's name as a bracketed name. A path
// takes its node and the paths below it ("A" and "A\..."), never a sibling that merely begins
// with the same characters. A value or code takes what begins with it, "%" and "_" included
// literally.

#include <QString>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

inline constexpr char kBarcodeBox[] = "编辑框资产编号";
inline constexpr char kLoadingText[] = "读取数据...";

QString department_filter_sql(const QString& path);
QString location_filter_sql(const QString& path);
// column: the 固定资产 column of a lookup branch (资产来源, 使用情况, 使用人).
QString lookup_filter_sql(const QString& column, const QString& value);
QString custom_field_filter_sql(const QString& field_name, const QString& value);
QString category_filter_sql(const QString& category_code);
QString barcode_filter_sql(const QString& asset_number);

// The statement that selecting `item` in 树型框导航 loads; "" when it loads nothing.
QString navigation_filter_sql(QTreeWidget* tree, QTreeWidgetItem* item);

// The handlers. A selection made with the keyboard loads nothing; the item reads
// "读取数据..." while the list loads.
void navigation_item_selected(QTreeWidget* tree, QTreeWidgetItem* item);
void category_item_double_clicked(QTreeWidget* tree, QTreeWidgetItem* item);
void barcode_entered(QLineEdit* box);

// Wires the trees (lazy expansion, mouse selections, double-clicks, pop-up menu) and the
// barcode box of the main window.
void attach_navigation_filters(QWidget* window);
