/*
 * Exercises the terminal link against a temporary folder that stands in for the device: a port is
 * a subfolder of the root, and a drive such as c: is a folder below the port. Calls need
 * AL_OpenPort first; downloads copy a local file into the port folder and uploads copy it back.
 * The fixture prepares one port, and the tests compare return codes as well as the bytes on both
 * sides. The last tests cover a scripted link that takes the place of the folder link, and the
 * choice of link by root.
 */
#include "platform/terminal/link.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/terminal_doubles.h"

namespace {

using terminal::Link;

// A file that can't be opened gives a marker text instead of an empty array, so a missing file
// can't pass for an empty one in a comparison.
QByteArray read_all(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, since QFile::open does not. A short write counts as failure.
bool write_all(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Each test gets its own temporary folder, which QTemporaryDir deletes at the end. Local files lie
// directly in it and the device root is a subfolder, so the two sides don't mix.
class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The Chinese folder name makes each test also run through a path that is not ASCII.
    root_ = dir_.filePath(QStringLiteral("终端"));
    // Only RS-232 port 1 gets a folder, so other interfaces and port numbers have nothing to
    // connect to.
    ASSERT_TRUE(test_support::make_terminal_folder(root_, terminal::kInterfaceRs232, 1));
  }
  QString local(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  // The folder name joins the interface and the port number, then comes the drive letter without
  // its colon: c:\Data\a.dat is RS-232-1/c/Data/a.dat.
  QString port1(const char* relative) const {
    return QDir(root_).filePath(QStringLiteral("RS-232-1/") + QString::fromUtf8(relative));
  }

  QTemporaryDir dir_;
  QString root_;
};

TEST_F(LinkTest, APortWithoutATerminalFolderDoesNotConnect) {
  Link link(root_);
  EXPECT_EQ(link.AL_OpenPort(terminal::kInterfaceRs232, 2, 13, 0, 0, 1), terminal::kNoConnection);
  EXPECT_EQ(link.AL_OpenPort(terminal::kInterfaceUsb, 1, 13, 0, 0, 1), terminal::kNoConnection);
  // An interface number without a folder gives the same code as a missing port, not a separate
  // error.
  EXPECT_EQ(link.AL_OpenPort(7, 1, 13, 0, 0, 1), terminal::kNoConnection);
  EXPECT_FALSE(link.is_open());
  // The braces matter: with round brackets this line would declare a function taking a function,
  // not a Link.
  Link no_root{QString()};
  EXPECT_EQ(no_root.AL_OpenPort(terminal::kInterfaceRs232, 1, 13, 0, 0, 1),
            terminal::kNoConnection);
}

TEST_F(LinkTest, CallsWithoutAnOpenPortGiveTheirOwnCode) {
  Link link(root_);
  // The local file exists, so the code returned for the download can only come from the closed
  // port.
  ASSERT_TRUE(write_all(local("a.dat"), "x"));
  EXPECT_EQ(link.Req_FileExist(QStringLiteral("c:\\data\\a.dat")), terminal::kPortNotOpen);
  EXPECT_EQ(link.Req_DownloadMultiFile(local("a.dat"), QStringLiteral("c:\\Data"), 2, 0),
            terminal::kPortNotOpen);
  EXPECT_EQ(link.Req_UploadMultiFile(QStringLiteral("c:\\data\\a.dat"), local("b.dat"), 1, 0),
            terminal::kPortNotOpen);
  EXPECT_NE(terminal::kPortNotOpen, terminal::kSuccess);
  // Open, open again, close, and the port is closed for the calls again.
  EXPECT_EQ(link.AL_OpenPort(terminal::kInterfaceRs232, 1, 13, 0, 0, 1), terminal::kSuccess);
  // Opening a port that is already open succeeds, and a single close is enough afterwards.
  EXPECT_EQ(link.AL_OpenPort(terminal::kInterfaceRs232, 1, 13, 0, 0, 1), terminal::kSuccess);
  EXPECT_EQ(link.AL_ClosePort(), terminal::kSuccess);
  EXPECT_EQ(link.Req_FileExist(QStringLiteral("c:\\data\\a.dat")), terminal::kPortNotOpen);
}

TEST_F(LinkTest, DownloadThenUploadCopiesByteForByteWhateverTheLetterCase) {
  Link link(root_);
  ASSERT_EQ(link.AL_OpenPort(terminal::kInterfaceRs232, 1, 13, 0, 0, 1), terminal::kSuccess);
  // The length has to be given because the data holds a zero byte, at which a plain C string would
  // end: 7 + 4 + 4 + 2 = 17 bytes. Line ends, GBK bytes and 0xFF must all arrive unchanged.
  const QByteArray bytes("A-1,0\r\n\xd7\xca\xb2\xfa,0\r\n\x00\xff", 17);
  ASSERT_TRUE(write_all(local("zc_total.dat"), bytes));
  EXPECT_EQ(link.Req_DownloadMultiFile(local("zc_total.dat"), QStringLiteral("c:\\Data"), 2, 0),
            terminal::kSuccess);
  EXPECT_EQ(read_all(port1("c/Data/zc_total.dat")), bytes);
  // Read back through another spelling of the same folder.
  EXPECT_EQ(link.Req_FileExist(QStringLiteral("c:\\data\\zc_total.dat")), terminal::kSuccess);
  EXPECT_EQ(link.Req_FileExist(QStringLiteral("C:\\DATA\\ZC_TOTAL.DAT")), terminal::kSuccess);
  // A missing file gives 0 here, which differs from both kSuccess and kPortNotOpen.
  EXPECT_EQ(link.Req_FileExist(QStringLiteral("d:\\data\\zc_total.dat")), 0);
  EXPECT_EQ(link.Req_FileExist(QStringLiteral("c:\\data")), 0);  // a folder is no file
  // The upload target already exists with other contents, so the comparison below shows that it is
  // replaced and not appended to.
  ASSERT_TRUE(write_all(local("back.dat"), "old contents"));
  EXPECT_EQ(
      link.Req_UploadMultiFile(QStringLiteral("c:\\data\\zc_total.dat"), local("back.dat"), 1, 0),
      terminal::kSuccess);
  EXPECT_EQ(read_all(local("back.dat")), bytes);
  // A second download replaces the file, also one spelled otherwise on the terminal.
  ASSERT_TRUE(QFile::rename(port1("c/Data/zc_total.dat"), port1("c/Data/ZC_TOTAL.DAT")));
  ASSERT_TRUE(write_all(local("zc_total.dat"), "new"));
  // Folder and file are now spelled unlike the request, and the path ends in a backslash. The
  // download has to find the existing entries.
  EXPECT_EQ(link.Req_DownloadMultiFile(local("zc_total.dat"), QStringLiteral("C:\\DATA\\"), 2, 1),
            terminal::kSuccess);
  EXPECT_EQ(read_all(port1("c/Data/ZC_TOTAL.DAT")), QByteArray("new"));
  // On a file system that tells case apart, a download that ignored the existing spelling would
  // leave two files here.
  EXPECT_EQ(QDir(port1("c/Data")).entryList(QDir::Files).size(), 1);
}

TEST_F(LinkTest, MissingFilesAndBadPathsAreRefused) {
  Link link(root_);
  ASSERT_EQ(link.AL_OpenPort(terminal::kInterfaceRs232, 1, 13, 0, 0, 1), terminal::kSuccess);
  ASSERT_TRUE(write_all(local("keep.dat"), "keep"));
  EXPECT_EQ(
      link.Req_UploadMultiFile(QStringLiteral("c:\\data\\zc_total.dat"), local("keep.dat"), 1, 0),
      terminal::kNoSuchFile);
  EXPECT_EQ(read_all(local("keep.dat")), QByteArray("keep"));  // the old file stays
  EXPECT_EQ(link.Req_DownloadMultiFile(local("none.dat"), QStringLiteral("c:\\Data"), 2, 0),
            terminal::kNoSuchFile);
  // In turn: no drive, a rooted path without a drive, a path that climbs above the drive, and an
  // empty one. The local file exists, so the code is about the target path.
  for (const char* bad : {"Data", "\\Data", "c:\\..\\..", ""})
    EXPECT_EQ(link.Req_DownloadMultiFile(local("keep.dat"), QString::fromUtf8(bad), 2, 0),
              terminal::kBadPath)
        << bad;
}

// The scripted link really copies files when it is not told to refuse, which lets one test check
// both the script and the folder.
TEST_F(LinkTest, TheScriptedLinkRefusesOneCallAndLacksAFile) {
  test_support::ScriptedLink link(root_);
  link.install();
  // While the scripted link is installed it is returned whatever root is asked for.
  EXPECT_EQ(&terminal::current_link(QStringLiteral("other")), &link);
  ASSERT_TRUE(write_all(local("a.dat"), "a"));
  link.refuse_next(-9, QStringLiteral("Req_DownloadMultiFile"));
  EXPECT_EQ(link.AL_OpenPort(0, 1, 13, 0, 0, 1), terminal::kSuccess);
  EXPECT_EQ(link.Req_DownloadMultiFile(local("a.dat"), QStringLiteral("c:\\Data"), 2, 0), -9);
  // A refused call must leave the port folder untouched.
  EXPECT_FALSE(QFile::exists(port1("c/Data/a.dat")));
  // The refusal is used up by one call, so the same download now goes through.
  EXPECT_EQ(link.Req_DownloadMultiFile(local("a.dat"), QStringLiteral("c:\\Data"), 2, 0),
            terminal::kSuccess);
  link.lack_file(QStringLiteral("c:\\data\\a.dat"));
  // The file was copied just above, so the 0 comes from lack_file, and it matches although the
  // letter case differs.
  EXPECT_EQ(link.Req_FileExist(QStringLiteral("C:\\Data\\A.DAT")), 0);
  // The refused download is logged like the successful one. Local paths appear by file name only,
  // which keeps the log independent of the temporary folder.
  EXPECT_EQ(link.calls(), QStringList({QStringLiteral("AL_OpenPort(0,1,13,0,0,1)"),
                                       QStringLiteral("Req_DownloadMultiFile(a.dat,c:\\Data,2,0)"),
                                       QStringLiteral("Req_DownloadMultiFile(a.dat,c:\\Data,2,0)"),
                                       QStringLiteral("Req_FileExist(C:\\Data\\A.DAT)")}));
}

TEST(CurrentLink, TheFolderLinkFollowsTheRoot) {
  terminal::Link& a = terminal::current_link(QStringLiteral("/x"));
  // The first root is checked before the second call, so the test holds whether or not both calls
  // return the same object.
  EXPECT_EQ(a.device_root(), QStringLiteral("/x"));
  EXPECT_EQ(terminal::current_link(QStringLiteral("/y")).device_root(), QStringLiteral("/y"));
}

}  // namespace
