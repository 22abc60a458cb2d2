#pragma once
// Folders that cannot take a file: a small file system that fills up, one mounted read-only, and
// a limit on the size of any file this process writes. Mounting needs root; the mounts live in a
// mount namespace of the test process's own, so nothing outlives the test. Header only, so that
// every test executable can use it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace test_support {

inline bool private_mounts() {
  static const bool ok = [] {
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) return false;
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return ok;
}

// A file system of `bytes` mounted over a fresh temporary folder; mounted() false where the
// machine does not allow it (not root, no mount namespaces).
class SmallDisk {
 public:
  explicit SmallDisk(qint64 bytes) {
    if (!dir_.isValid() || !private_mounts()) return;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    path_ = QFile::encodeName(dir_.path());
    mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", 0, options.constData()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  QString path() const { return dir_.path(); }
  QString filePath(const QString& name) const { return dir_.filePath(name); }
  // From now on the file system refuses every write.
  bool makeReadOnly() {
    return mounted_ && ::mount(nullptr, path_.constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                               nullptr) == 0;
  }

 private:
  QTemporaryDir dir_;
  QByteArray path_;
  bool mounted_ = false;
};

// While it lives, no file this process writes may grow past `bytes` (writes past it fail with
// EFBIG instead of raising SIGXFSZ). Works for any user.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t old_handler_ = SIG_DFL;
};

// Every entry of a folder, hidden ones included: what a write left behind.
inline QStringList folder_entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

}  // namespace test_support
