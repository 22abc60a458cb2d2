/*
 * Puts a recording layer in front of terminal::Link: each override here logs its call, then
 * returns a refusal set by refuse_next() or goes on to the base class. Req_FileExist and
 * Req_UploadMultiFile also treat the path in lacking_ as absent. Building the object does not make
 * it the active link; install() does, and it must then outlive the code that uses the link.
 */
#include "support/terminal_doubles.h"

#include <QDir>
#include <QFileInfo>

namespace test_support {

ScriptedLink::ScriptedLink(const QString& device_root) : terminal::Link(device_root) {}

void ScriptedLink::install() {
  terminal::set_link(this);
  installed_ = true;
}

ScriptedLink::~ScriptedLink() {
  // An object that was not installed leaves the current link alone.
  if (installed_) terminal::set_link(nullptr);
}

void ScriptedLink::refuse_next(int code, const QString& call) {
  // Replaces a refusal still waiting; an empty call name matches whichever logged call comes next.
  refusal_code_ = code;
  refusal_call_ = call;
}

std::optional<int> ScriptedLink::refusal(const QString& call, const QString& record) {
  // Logged first, so refused calls show up as well.
  calls_ << record;
  // After refuse_next(7, "AL_ClosePort"), AL_OpenPort goes through and leaves the refusal waiting;
  // the next AL_ClosePort returns 7, and the one after it goes through.
  if (!refusal_code_ || (!refusal_call_.isEmpty() && refusal_call_ != call)) return std::nullopt;
  const int code = *refusal_code_;
  refusal_code_.reset();
  return code;
}

int ScriptedLink::AL_OpenPort(int interface_value, int port, int baud, int parity, int flow,
                              int stop_bits) {
  const QString record = QStringLiteral("AL_OpenPort(%1,%2,%3,%4,%5,%6)")
                             .arg(interface_value)
                             .arg(port)
                             .arg(baud)
                             .arg(parity)
                             .arg(flow)
                             .arg(stop_bits);
  if (auto code = refusal(QStringLiteral("AL_OpenPort"), record)) return *code;
  return Link::AL_OpenPort(interface_value, port, baud, parity, flow, stop_bits);
}

int ScriptedLink::AL_ClosePort() {
  if (auto code = refusal(QStringLiteral("AL_ClosePort"), QStringLiteral("AL_ClosePort()")))
    return *code;
  return Link::AL_ClosePort();
}

int ScriptedLink::Req_FileExist(const QString& terminal_path) {
  if (auto code = refusal(QStringLiteral("Req_FileExist"),
                          QStringLiteral("Req_FileExist(%1)").arg(terminal_path)))
    return *code;
  // Checked after the refusal, which therefore wins. An absent file is 0 here but kNoSuchFile in
  // Req_UploadMultiFile; both compare the path without regard to case.
  if (!lacking_.isEmpty() && terminal_path.compare(lacking_, Qt::CaseInsensitive) == 0) return 0;
  return Link::Req_FileExist(terminal_path);
}

int ScriptedLink::Req_UploadMultiFile(const QString& terminal_path, const QString& local_path,
                                      int mode, int sequence) {
  const QString record = QStringLiteral("Req_UploadMultiFile(%1,%2,%3,%4)")
                             .arg(terminal_path, QDir::toNativeSeparators(local_path))
                             .arg(mode)
                             .arg(sequence);
  if (auto code = refusal(QStringLiteral("Req_UploadMultiFile"), record)) return *code;
  if (!lacking_.isEmpty() && terminal_path.compare(lacking_, Qt::CaseInsensitive) == 0)
    return terminal::kNoSuchFile;
  return Link::Req_UploadMultiFile(terminal_path, local_path, mode, sequence);
}

int ScriptedLink::Req_DownloadMultiFile(const QString& local_path, const QString& terminal_folder,
                                        int mode, int sequence) {
  // The record holds the bare file name, so it does not depend on the local folder; the base class
  // still gets the full path.
  const QString record = QStringLiteral("Req_DownloadMultiFile(%1,%2,%3,%4)")
                             .arg(QFileInfo(local_path).fileName(), terminal_folder)
                             .arg(mode)
                             .arg(sequence);
  if (auto code = refusal(QStringLiteral("Req_DownloadMultiFile"), record)) return *code;
  return Link::Req_DownloadMultiFile(local_path, terminal_folder, mode, sequence);
}

bool make_terminal_folder(const QString& device_root, int interface_value, int port) {
  // For port 3 the folder name ends in "-3". mkpath also makes missing parents and succeeds when
  // the folder is already there.
  return QDir().mkpath(
      QDir(device_root)
          .filePath(terminal::interface_name(interface_value) + u'-' + QString::number(port)));
}

}  // namespace test_support
