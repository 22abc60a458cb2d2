/*
 * Shows the login dialog and turns its keys and buttons into one call of log_in_user.
 * open_login_window sets the tag and runs the dialog modally; the first showing fills in the texts
 * and the user names. After that confirm() or leave() ends it, and both set closing_ first,
 * because closeEvent refuses to close while that flag is false. The tag matters on leaving: it
 * decides whether the caller is told to end the program.
 */
#include "core/login_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/installation.h"
#include "core/login.h"
#include "core/status_panels.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"

namespace {

// leave() and open_login_window compare the tag with the second text alone, so a tag that differs
// from it in a single character behaves as a first login.
const char kFirstLogin[] = "首次登录";
const char kRelogin[] = "重新登录";
constexpr int kBannerHeight = 92;

void set_colours(QLineEdit* edit, const QColor& text, const QColor& base) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Base, base);
  edit->setPalette(p);
}

}  // namespace

QString initial_password_hint(const QString& initial_admin_password) {
  return QStringLiteral("提示:管理员初始密码默认为") + initial_admin_password;
}

// Builds the widgets without touching the database; the lookups wait for the first showing. The
// tag set here is a default that open_login_window replaces before the dialog appears.
LoginWindow::LoginWindow(QWidget* main_window, QWidget* parent)
    : QDialog(parent), main_window_(main_window) {
  setObjectName(QStringLiteral("LoginWindow"));
  setWindowTitle(QStringLiteral("用户登陆"));
  setFixedSize(400, 250);
  ui::set_tag(this, QString::fromUtf8(kFirstLogin));

  auto* organisation = ui::make<QLabel>(this, LoginWindow::kOrganisationLabel);
  organisation->setGeometry(16, 10, 368, 22);
  auto* title = ui::make<QLabel>(this, LoginWindow::kTitleLabel);
  title->setGeometry(16, 36, 368, 40);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  title->setFont(big);
  // White text on a see-through label, so that the banner drawn by paintEvent shows behind both
  // lines.
  for (QLabel* l : {organisation, title}) {
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
  }

  auto* heading = ui::make<QLabel>(this, "标签_身份验证", QStringLiteral("操作员身份验证："));
  heading->setGeometry(24, kBannerHeight + 8, 200, 20);
  auto* user_label = ui::make<QLabel>(this, "标签_登录帐号", QStringLiteral("登录帐号"));
  user_label->setGeometry(60, kBannerHeight + 36, 60, 24);
  user_combo_ = ui::make<QComboBox>(this, LoginWindow::kUserCombo);
  user_combo_->setEditable(true);
  user_combo_->setGeometry(126, kBannerHeight + 36, 200, 24);
  auto* password_label = ui::make<QLabel>(this, "标签_密码", QStringLiteral("密码"));
  password_label->setGeometry(60, kBannerHeight + 68, 60, 24);
  password_edit_ = ui::make<QLineEdit>(this, LoginWindow::kPasswordEdit);
  password_edit_->setEchoMode(QLineEdit::Password);
  password_edit_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // '*'
  password_edit_->setGeometry(126, kBannerHeight + 68, 200, 24);

  auto* ok = ui::make<QPushButton>(this, LoginWindow::kOkButton, QStringLiteral("确定(&O)"));
  ok->setGeometry(126, kBannerHeight + 104, 90, 28);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
  // one of them. Here Enter belongs to eventFilter, which gives it a meaning for each box.
  ok->setAutoDefault(false);
  auto* leave_button =
      ui::make<QPushButton>(this, LoginWindow::kLeaveButton, QStringLiteral("离开(&X)"));
  leave_button->setGeometry(236, kBannerHeight + 104, 90, 28);
  leave_button->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &LoginWindow::confirm);
  connect(leave_button, &QPushButton::clicked, this, &LoginWindow::leave);

  QStatusBar* bar = make_panel_status_bar(this, LoginWindow::kStatusBar, 1);
  bar->setGeometry(0, height() - 22, width(), 22);

  // An editable combo box holds a line edit that takes the typing, so both objects are watched;
  // with the combo alone, Enter typed in the name would be missed.
  user_combo_->installEventFilter(this);
  if (user_combo_->lineEdit()) user_combo_->lineEdit()->installEventFilter(this);
  password_edit_->installEventFilter(this);
}

void LoginWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown more than once; the flag keeps a later showing from refilling the list
  // and discarding the chosen name.
  if (!initialised_) {
    initialised_ = true;
    initialise();
  }
}

void LoginWindow::initialise() {
  ui::control<QLabel>(this, LoginWindow::kOrganisationLabel)
      ->setText(app_context().organisation_name);
  ui::control<QLabel>(this, LoginWindow::kTitleLabel)
      ->setText(main_window_ ? main_window_->windowTitle() : QString());
  // The hint shows the installation's published initial password, and only while 管理员
  // still has it.
  set_status_panel_text(this, LoginWindow::kStatusBar, 0,
                        is_admin_password_default()
                            ? initial_password_hint(installation_settings().initial_admin_password)
                            : QString());
  fill_combo_from_table(this, user_combo_, QStringLiteral("用户"), QStringLiteral("姓名"),
                        QString(), false);
  // The first name is preselected. When the table gave no names the index is left alone, and
  // confirming an empty box brings up the request to choose a user.
  if (user_combo_->count() > 0) user_combo_->setCurrentIndex(0);
  user_combo_->setFocus();
}

// Closes the dialog after a successful login only. A wrong password puts the focus back on its
// box; the remaining outcomes leave the dialog open as it is for another try.
void LoginWindow::confirm() {
  const LoginOutcome outcome =
      log_in_user(main_window_, user_combo_->currentText(), password_edit_->text());
  if (outcome == LoginOutcome::LoggedIn) {
    closing_ = true;
    accept();
  } else if (outcome == LoginOutcome::WrongPassword) {
    // The focused box's colours look like a selection: make it one, so the next try replaces it.
    password_edit_->setFocus();
    password_edit_->selectAll();
  }
}

void LoginWindow::leave() {
  // Set before done(), so that a close event arising from it is let through.
  closing_ = true;
  if (ui::tag(this) == QString::fromUtf8(kRelogin))
    done(QDialog::Rejected);
  else
    done(kEndProgram);
}

void LoginWindow::keyPressEvent(QKeyEvent* event) {
  // QDialog answers Escape by rejecting the dialog, which would get round leave() and its choice
  // of result; the key is swallowed here.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void LoginWindow::closeEvent(QCloseEvent* event) {
  if (closing_)
    event->accept();
  else
    event->ignore();
}

// Returning true consumes a key, so the box never sees it; focus changes only recolour the
// password box and still go on to the widget.
bool LoginWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool in_combo = watched == user_combo_ || watched == user_combo_->lineEdit();
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Down moves on to the password like Enter, instead of stepping to the next name in the combo
    // box.
    if (in_combo && (enter || key == Qt::Key_Down)) {
      password_edit_->setFocus();
      return true;
    }
    if (watched == password_edit_ && enter) {
      confirm();
      return true;
    }
  } else if (watched == password_edit_ && event->type() == QEvent::FocusIn) {
    set_colours(password_edit_, Qt::white, QColor(0, 96, 192));
  } else if (watched == password_edit_ && event->type() == QEvent::FocusOut) {
    set_colours(password_edit_, Qt::black, Qt::white);
  }
  return QDialog::eventFilter(watched, event);
}

void LoginWindow::paintEvent(QPaintEvent*) {
  // The picture area behind the organisation and the program name.
  QPainter p(this);
  QLinearGradient banner(0, 0, width(), kBannerHeight);
  banner.setColorAt(0, QColor(0x1d, 0x4f, 0x91));
  banner.setColorAt(1, QColor(0x3a, 0x86, 0xc8));
  p.fillRect(QRect(0, 0, width(), kBannerHeight), banner);
}

bool open_login_window(QWidget* main_window, const QString& tag) {
  const bool relogin = tag == QString::fromUtf8(kRelogin);
  // At the first login the main window is not on screen yet, so the dialog gets no parent; at a
  // re-login it belongs to the main window.
  LoginWindow window(main_window, relogin ? main_window : nullptr);
  ui::set_tag(&window, tag);
  const int result = ui::open_modal(&window);
  // Accepted (1) and Rejected (0) both give true, so leaving a re-login counts as going on; only 2
  // gives false.
  return result != LoginWindow::kEndProgram;
}
