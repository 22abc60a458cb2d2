#pragma once
// A terminal link for tests: the folder device of the real link, which can refuse its next call
// with a chosen code, act as if the terminal lacked a file, and records every call with its
// arguments ("Req_FileExist(c:\data\zc_total.dat)").

#include <QString>
#include <QStringList>

#include <optional>

#include "platform/terminal/link.h"

namespace test_support {

class ScriptedLink : public terminal::Link {
 public:
  explicit ScriptedLink(const QString& device_root);
  // Installs itself as the link the windows use for as long as it lives.
  void install();
  ~ScriptedLink() override;

  // The next call of that name (any call when empty) returns `code` and does nothing.
  void refuse_next(int code, const QString& call = QString());
  // The terminal does not hold this file (a terminal path, any letter case).
  void lack_file(const QString& terminal_path) { lacking_ = terminal_path; }

  const QStringList& calls() const { return calls_; }
  void clear_calls() { calls_.clear(); }

  int AL_OpenPort(int interface_value, int port, int baud, int parity, int flow,
                  int stop_bits) override;
  int AL_ClosePort() override;
  int Req_FileExist(const QString& terminal_path) override;
  int Req_UploadMultiFile(const QString& terminal_path, const QString& local_path, int mode,
                          int sequence) override;
  int Req_DownloadMultiFile(const QString& local_path, const QString& terminal_folder, int mode,
                            int sequence) override;

 private:
  std::optional<int> refusal(const QString& call, const QString& record);

  std::optional<int> refusal_code_;
  QString refusal_call_;
  QString lacking_;
  QStringList calls_;
  bool installed_ = false;
};

// Makes the folder of a terminal on that port, so that AL_OpenPort finds it.
bool make_terminal_folder(const QString& device_root, int interface_value, int port);

}  // namespace test_support
