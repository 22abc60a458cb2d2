#pragma once
// A list window's 查询 as a person runs it: the command opens the list, 查询 opens the query
// window, which is filled and confirmed; the list is then looked at and closed.

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <QTest>

#include <functional>
#include <utility>
#include <vector>

#include "core/command_table.h"
#include "movements/movement_forms.h"
#include "platform/ui/form.h"
#include "support/keys.h"
#include "support/modal_script.h"

namespace movements_test {

// What a person puts into a query window: the criteria ticked, the texts typed into boxes and,
// when valid, the two dates.
struct QueryInput {
  std::vector<const char*> ticked;
  std::vector<std::pair<const char*, QString>> typed;
  QDate from, to;
};

template <class Query>
void enter_query(Query* q, const QueryInput& input) {
  for (const char* check : input.ticked) ui::control<QCheckBox>(q, check)->setChecked(true);
  if (input.from.isValid()) ui::control<QDateEdit>(q, Query::kFromDate)->setDate(input.from);
  if (input.to.isValid()) ui::control<QDateEdit>(q, Query::kToDate)->setDate(input.to);
  for (const auto& [box, text] : input.typed)
    test_support::type_text(ui::control<QLineEdit>(q, box), text);
}

// A query window refused stays open after 确定 and is closed here.
template <class List, class Query>
void run_list_query(const QString& command, const std::function<void(Query*)>& fill,
                    const std::function<void(List*)>& look) {
  test_support::ModalScript modal;
  modal.on<List>([&look](List* w) {
    w->dispatch_toolbar(QStringLiteral("查询"));
    look(w);
    w->reject();
  });
  modal.on<Query>([&fill](Query* q) {
    fill(q);
    QTest::mouseClick(ui::control<QPushButton>(q, movements::kOkButton), Qt::LeftButton);
    if (q->isVisible()) q->reject();
  });
  run_menu_command(command);
}

}  // namespace movements_test
