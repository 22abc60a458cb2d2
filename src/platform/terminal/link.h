#pragma once
// The handheld terminal's communication library, in its own calls and values, over a folder
// that stands for the terminals: <root>/<interface>-<port>/ present means a terminal on that
// port ("USB-1", "RS-232-3"). A terminal path "c:\Data\zc_total.dat" is the file
// Data/zc_total.dat of the folder c under it; every part of a path matches an existing entry
// without regard to case, so "c:\Data" written is "c:\data\..." read. Files are copied byte for
// byte. No backend for a real terminal exists on this platform.

#include <QString>

namespace terminal {

// Results: 1 is success, as the library has it; the others are this layer's own codes.
inline constexpr int kSuccess = 1;
inline constexpr int kNoConnection = 0;     // no terminal on that interface and port
inline constexpr int kPortNotOpen = -1;     // a call before AL_OpenPort
inline constexpr int kNoSuchFile = -2;      // the file to send or fetch is not there
inline constexpr int kTransferFailed = -3;  // the copy could not be written
inline constexpr int kBadPath = -4;         // not "<drive letter>:\..." or no file name

// The interface values of AL_OpenPort.
inline constexpr int kInterfaceRs232 = 0;
inline constexpr int kInterfaceUsb = 1;

class Link {
 public:
  explicit Link(const QString& device_root);
  virtual ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  QString device_root() const { return root_; }
  bool is_open() const { return !port_folder_.isEmpty(); }

  // Opens the port: 1 when a terminal is there. Opening while open succeeds (it is the same
  // port or the new one). The last four values are the library's fixed ones.
  virtual int AL_OpenPort(int interface_value, int port, int baud, int parity, int flow,
                          int stop_bits);
  virtual int AL_ClosePort();
  // 1 when the terminal holds that file, 0 when not.
  virtual int Req_FileExist(const QString& terminal_path);
  // Copies the terminal's file to the local path (replacing it).
  virtual int Req_UploadMultiFile(const QString& terminal_path, const QString& local_path, int mode,
                                  int sequence);
  // Copies the local file into the terminal folder (made when missing; a file of the same name
  // in any letter case is replaced).
  virtual int Req_DownloadMultiFile(const QString& local_path, const QString& terminal_folder,
                                    int mode, int sequence);

  // The local path a terminal path stands for on the open port: existing parts as they are
  // spelled on disk, missing ones as given; empty for a path of no drive.
  QString local_path_of(const QString& terminal_path) const;
  // The folder of a terminal on that interface and port, open or not.
  QString port_folder(int interface_value, int port) const;

 private:
  QString root_;
  QString port_folder_;  // empty while closed
};

// The folder name of an interface value ("USB", "RS-232"); empty for another value.
QString interface_name(int interface_value);

// The link the windows use: one that a test installed, else one over `device_root` (made again
// when the root changes). set_link(nullptr) restores the folder link; the caller keeps ownership.
Link& current_link(const QString& device_root);
void set_link(Link* link);

}  // namespace terminal
