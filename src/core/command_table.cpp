/*
 * Keeps a program-wide table from menu caption to command, so windows can register actions that
 * menus run by caption alone. Captions must match exactly, and a later registration replaces an
 * earlier one.
 */
#include "core/command_table.h"

#include <QHash>

#include <algorithm>

namespace {

// Built on first use, so registration works however early it happens.
QHash<QString, MenuCommand>& table() {
  static QHash<QString, MenuCommand> commands;
  return commands;
}

}  // namespace

void set_menu_command(const QString& caption, MenuCommand command) {
  if (command)
    table().insert(caption, std::move(command));
  else
    table().remove(caption);
}

bool has_menu_command(const QString& caption) {
  return table().contains(caption);
}

bool run_menu_command(const QString& caption) {
  const auto it = table().constFind(caption);
  if (it == table().constEnd()) return false;
  // A copy: the command may replace itself.
  const MenuCommand command = it.value();
  command();
  return true;
}

QStringList menu_command_captions() {
  QStringList out = table().keys();
  std::sort(out.begin(), out.end());
  return out;
}
