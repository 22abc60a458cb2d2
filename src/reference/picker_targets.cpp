#include "reference/picker_targets.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/ui/windows.h"

namespace picker {

QWidget* first_open_target(const Target* targets, int count, int* index) {
  for (int i = 0; i < count; ++i) {
    if (QWidget* w = ui::find_window(targets[i].kind)) {
      if (index) *index = i;
      return w;
    }
  }
  return nullptr;
}

bool write_control_text(QWidget* window, const char* control, const QString& text) {
  if (!window) return false;
  const QString name = QString::fromUtf8(control);
  if (auto* combo = window->findChild<QComboBox*>(name)) {
    combo->setEditText(text);
    if (!combo->isEditable()) combo->setCurrentText(text);
    return true;
  }
  if (auto* edit = window->findChild<QLineEdit*>(name)) {
    edit->setText(text);
    return true;
  }
  return false;
}

}  // namespace picker
