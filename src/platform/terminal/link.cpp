/*
 * Carries out a terminal's file calls as copies between local paths and a folder that plays the
 * terminal. `AL_OpenPort` must succeed first, since it stores the port folder that the transfers
 * and lookups resolve against. A terminal path is split into parts and then walked one folder at a
 * time, taking the spelling found on disk. Both directions end in the same copy routine, which
 * replaces the target through a temporary file. `current_link` hands out either an installed link
 * or a shared one for the given root.
 */
#include "platform/terminal/link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace terminal {

namespace {

// "c:\Data\x.dat" -> {"c", "Data", "x.dat"}; empty when it does not begin with a drive.
QStringList terminal_parts(const QString& path) {
  QString p = path.trimmed();
  p.replace(u'/', u'\\');
  // "c:" alone passes and yields just {"c"}, so callers that need a file name must ask for at
  // least two parts.
  if (p.size() < 2 || p[1] != u':' || !p[0].isLetter()) return {};
  QStringList parts{p.left(1).toLower()};
  for (const QString& part : p.mid(2).split(u'\\', Qt::SkipEmptyParts)) {
    // A ".." would climb out of the folder being walked, so one such part makes the whole path
    // invalid.
    if (part == u"." || part == u"..") return {};
    parts << part;
  }
  return parts;
}

// The entry of `folder` named `name` in any letter case, else `name` itself.
QString spelled_entry(const QString& folder, const QString& name) {
  const QDir dir(folder);
  // An exact match wins, which matters on a file system where "Data" and "data" can exist side by
  // side.
  if (dir.exists(name)) return name;
  for (const QString& entry :
       dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
  return name;
}

QString walk(QString folder, const QStringList& parts) {
  for (const QString& part : parts) folder = QDir(folder).filePath(spelled_entry(folder, part));
  return folder;
}

// Replaces `to` by a byte-for-byte copy of `from`, through a temporary file beside it.
bool copy_file(const QString& from, const QString& to) {
  const QString partial = to + QStringLiteral(".partial");
  QFile::remove(partial);
  if (!QFile::copy(from, partial)) return false;
  // `QFile::rename` does not overwrite, so the old file has to go first. By now the copy is
  // complete, so a failed copy leaves the old file untouched.
  if (QFileInfo::exists(to) && !QFile::remove(to)) {
    QFile::remove(partial);
    return false;
  }
  if (!QFile::rename(partial, to)) {
    QFile::remove(partial);
    return false;
  }
  return true;
}

}  // namespace

QString interface_name(int interface_value) {
  switch (interface_value) {
    case kInterfaceRs232:
      return QStringLiteral("RS-232");
    case kInterfaceUsb:
      return QStringLiteral("USB");
    default:
      return QString();
  }
}

Link::Link(const QString& device_root) : root_(device_root) {}
Link::~Link() = default;

QString Link::port_folder(int interface_value, int port) const {
  const QString name = interface_name(interface_value);
  if (name.isEmpty() || root_.isEmpty()) return QString();
  return QDir(root_).filePath(name + u'-' + QString::number(port));
}

int Link::AL_OpenPort(int interface_value, int port, int, int, int, int) {
  const QString folder = port_folder(interface_value, port);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    // A failed open also closes a port that was open before.
    port_folder_.clear();
    return kNoConnection;
  }
  port_folder_ = folder;
  return kSuccess;
}

int Link::AL_ClosePort() {
  port_folder_.clear();
  return kSuccess;
}

QString Link::local_path_of(const QString& terminal_path) const {
  if (!is_open()) return QString();
  const QStringList parts = terminal_parts(terminal_path);
  if (parts.isEmpty()) return QString();
  return walk(port_folder_, parts);
}

int Link::Req_FileExist(const QString& terminal_path) {
  if (!is_open()) return kPortNotOpen;
  const QString local = local_path_of(terminal_path);
  return !local.isEmpty() && QFileInfo(local).isFile() ? kSuccess : 0;
}

int Link::Req_UploadMultiFile(const QString& terminal_path, const QString& local_path, int, int) {
  if (!is_open()) return kPortNotOpen;
  const QStringList parts = terminal_parts(terminal_path);
  if (parts.size() < 2 || local_path.isEmpty()) return kBadPath;
  const QString from = walk(port_folder_, parts);
  if (!QFileInfo(from).isFile()) return kNoSuchFile;
  return copy_file(from, local_path) ? kSuccess : kTransferFailed;
}

int Link::Req_DownloadMultiFile(const QString& local_path, const QString& terminal_folder, int,
                                int) {
  if (!is_open()) return kPortNotOpen;
  const QStringList parts = terminal_parts(terminal_folder);
  if (parts.isEmpty()) return kBadPath;
  const QFileInfo source(local_path);
  if (!source.isFile()) return kNoSuchFile;
  const QString folder = walk(port_folder_, parts);
  if (!QDir().mkpath(folder)) return kTransferFailed;
  // Sending "zc.dat" where "ZC.DAT" exists replaces that file and keeps its spelling, rather than
  // leaving two files that differ in case.
  const QString target = QDir(folder).filePath(spelled_entry(folder, source.fileName()));
  return copy_file(local_path, target) ? kSuccess : kTransferFailed;
}

namespace {

// Not owned: whoever installs a link must keep it alive until `set_link` is called again.
Link* installed = nullptr;

std::unique_ptr<Link>& folder_link() {
  static std::unique_ptr<Link> link;
  return link;
}

}  // namespace

Link& current_link(const QString& device_root) {
  if (installed) return *installed;
  std::unique_ptr<Link>& link = folder_link();
  // A changed root destroys the previous link, so references returned earlier become invalid and
  // its open port is forgotten.
  if (!link || link->device_root() != device_root) link = std::make_unique<Link>(device_root);
  return *link;
}

void set_link(Link* link) {
  installed = link;
}

}  // namespace terminal
