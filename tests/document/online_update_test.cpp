// The online update against a local HTTPS server with a self-signed
// certificate: the version file is fetched only from a trusted certificate
// for the right host, read, deleted and compared; nothing downloaded runs.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "document/CFileDownload.h"
#include "document/mUpdate.h"
#include "platform/kernel/shell.h"
#include "tests/document/docsave_fixture.h"

namespace docsavetest {
namespace {

using namespace plat;

// Serves a folder over https on 127.0.0.1; writes the port it got to a file.
const char* kServer = R"PY(
import http.server, ssl, sys, functools, os
cert, key, root = sys.argv[1:4]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)
handler.func.log_message = lambda *a: None
httpd = http.server.HTTPServer(("127.0.0.1", 0), handler)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
httpd.socket = ctx.wrap_socket(httpd.socket, server_side=True)
with open(sys.argv[4] + ".part", "w") as f:
    f.write(str(httpd.server_address[1]))
os.rename(sys.argv[4] + ".part", sys.argv[4])
httpd.serve_forever()
)PY";

// One server and two certificates for the whole suite.
struct Server {
  std::string dir, www;
  pid_t pid = -1;
  int port = 0;
};
Server* g_server = nullptr;

// Waits up to SECONDS until this process has no child but the server,
// reaping the children that ended; whether it got there.
bool ChildrenEnded(int seconds) {
  const pid_t self = getpid();
  for (int i = 0; i <= seconds * 20; ++i) {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    bool left = false;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
      const std::string name = e.path().filename();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      const Bytes stat = ReadFile(e.path().string() + "/stat");
      // pid (name) state ppid ...: the name may hold spaces and brackets.
      const std::string line(stat.begin(), stat.end());
      const size_t close = line.rfind(')');
      if (close == std::string::npos) continue;
      const pid_t pid = std::atoi(name.c_str()), ppid = std::atoi(line.c_str() + std::min(close + 4, line.size()));
      if (ppid == self && pid != g_server->pid) left = true;
    }
    if (!left) return true;
    usleep(50000);
  }
  return false;
}

class OnlineUpdateTest : public SaveDocTest {
 protected:
  static void SetUpTestSuite() {
    g_server = new Server;
    char tpl[] = "/tmp/doc_httpsXXXXXX";
    ASSERT_TRUE(mkdtemp(tpl));
    g_server->dir = tpl;
    g_server->www = g_server->dir + "/www";
    std::filesystem::create_directories(g_server->www + "/Update");
    // A certificate for the name localhost only, and one of another issuer.
    for (const char* name : {"good", "other"}) {
      const std::string cmd = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                              "-subj /CN=localhost -addext subjectAltName=DNS:localhost -keyout '" +
                              g_server->dir + "/" + name + ".key' -out '" + g_server->dir + "/" + name + ".pem'";
      ASSERT_EQ(std::system((cmd + " >/dev/null 2>&1").c_str()), 0);
    }
    const std::string cert = g_server->dir + "/good.pem", key = g_server->dir + "/good.key",
                      portFile = g_server->dir + "/port";
    // The system's interpreter where there is one (no wrapper to start first).
    const char* python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    g_server->pid = fork();
    ASSERT_GE(g_server->pid, 0);
    if (g_server->pid == 0) {
      execlp(python, python, "-c", kServer, cert.c_str(), key.c_str(), g_server->www.c_str(), portFile.c_str(),
             nullptr);
      _exit(127);
    }
    for (int i = 0; i < 1000 && !std::filesystem::exists(portFile); ++i) usleep(10000);
    const Bytes text = ReadFile(portFile);
    g_server->port = std::atoi(std::string(text.begin(), text.end()).c_str());
  }
  static void TearDownTestSuite() {
    if (g_server->pid > 0) {
      kill(g_server->pid, SIGTERM);
      waitpid(g_server->pid, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(g_server->dir, ec);
    delete g_server;
    g_server = nullptr;
  }
  void SetUp() override {
    SaveDocTest::SetUp();
    ASSERT_GT(g_server->port, 0) << "no test server";
    www = g_server->www;
    port = g_server->port;
    certs = g_server->dir;
    priv = root + "/private/";
    std::filesystem::create_directory(priv);
    std::filesystem::permissions(priv, std::filesystem::perms::owner_all);
    const char* was = std::getenv("XDG_CONFIG_HOME");
    oldConfig = was ? was : "";
    hadConfig = was != nullptr;
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    std::filesystem::create_directories(root + "/config/lumora");
  }
  void TearDown() override {
    if (hadConfig) setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    SaveDocTest::TearDown();
  }
  void Settings(const std::string& host, const std::string& caFile, const std::string& scheme = "https") {
    WriteFile(root + "/config/lumora/update.ini", "[update]\nurl = " + scheme + "://" + host + ":" +
                                                      std::to_string(port) + "/Update/update.txt\ncafile = " + caFile +
                                                      "\n");
  }
  void VersionFile(const std::string& text) { WriteFile(www + "/Update/update.txt", text); }
  mUpdate::Host Program() {
    mUpdate::Host h;
    h.tempPath = priv;
    h.major = 0, h.minor = 2, h.revision = 1039;
    h.programFile = "/opt/lumora/lumora";
    h.quitMessage = 0xC123;
    h.ListenForQuit = [this] { ++listening; };
    return h;
  }
  // Runs the command, answering its message box with the button; the box's text.
  std::string Check(mUpdate::Outcome& outcome, int answer = 1) {
    formtest::BoxSeen box;
    drive.AnswerBox(answer, &box);
    mUpdate::Host h = Program();
    outcome = mUpdate::CheckForUpdate(h);
    return box.seen ? box.text + " | " + box.title : std::string();
  }
  bool PrivateFolderEmpty() { return std::filesystem::is_empty(priv); }

  std::string www, priv, certs, oldConfig;
  bool hadConfig = false;
  int port = 0;
  int listening = 0;
};

const std::string kDownloadError = "无法连接网络或下载更新文件错误。 | 无法在线更新";

TEST_F(OnlineUpdateTest, TrustedCertificateForTheRightHostIsFetchedAndCompared) {
  Settings("localhost", certs + "/good.pem");
  mUpdate::Outcome o;
  // Worked by hand: 0.2.1039 against the same version, and one revision more.
  VersionFile("[version]\nmajor=0\nminor=2\nrevision=1039\n");
  EXPECT_EQ(Check(o), "当前已是最新版本。 | 无需更新");
  EXPECT_EQ(o, mUpdate::Outcome::Current);
  EXPECT_TRUE(PrivateFolderEmpty());  // the version file is deleted after reading
  VersionFile("[version]\nmajor=0\nminor=2\nrevision=1040\n");
  EXPECT_EQ(Check(o, 7), "发现有新版本，是否更新？ | 在线更新");
  EXPECT_EQ(o, mUpdate::Outcome::Declined);
  EXPECT_TRUE(PrivateFolderEmpty());
  // Yes: this build carries no updater program, so nothing is written or run.
  mUpdate::Host h = Program();
  formtest::BoxSeen yes, after;
  drive.AnswerBox(IDYES, &yes).AnswerBox(IDOK, &after);
  o = mUpdate::CheckForUpdate(h);
  EXPECT_TRUE(yes.seen);
  EXPECT_TRUE(after.seen);
  EXPECT_EQ(after.title, "在线更新");
  EXPECT_EQ(o, mUpdate::Outcome::NoUpdater);
  EXPECT_TRUE(PrivateFolderEmpty());
  EXPECT_EQ(listening, 0);
}

TEST_F(OnlineUpdateTest, VersionFilesThatSayNothingAreDownloadErrors) {
  Settings("localhost", certs + "/good.pem");
  struct Case {
    std::string file, box;
  } cases[] = {
      {"[other]\nmajor=9\n", kDownloadError},                                   // no section
      {"[version]\nname=x\n", kDownloadError},                                  // none of the keys
      {"[version]\nmajor=0\nminor=two\nrevision=5\n", kDownloadError},          // not a number
      {"[version]\nmajor=0\nminor=2\nrevision=-1\n", kDownloadError},
      {"[version]\nminor=2\nrevision=1039\n", "当前已是最新版本。 | 无需更新"},   // one key missing: 0
      {"[version]\nminor=3\n", "发现有新版本，是否更新？ | 在线更新"},          // 0.3.0 is newer
      {"[VERSION]\nMajor = 1\n", "发现有新版本，是否更新？ | 在线更新"},
  };
  for (const Case& c : cases) {
    VersionFile(c.file);
    mUpdate::Outcome o;
    EXPECT_EQ(Check(o, 7), c.box) << c.file;
    EXPECT_TRUE(PrivateFolderEmpty());
  }
  // No version file on the server (404).
  std::filesystem::remove(www + "/Update/update.txt");
  mUpdate::Outcome o;
  EXPECT_EQ(Check(o), kDownloadError);
}

TEST_F(OnlineUpdateTest, WrongHostUntrustedCertificateAndPlainHttpAreRefused) {
  VersionFile("[version]\nmajor=9\n");
  struct Case {
    std::string host, ca, scheme;
  } cases[] = {
      {"127.0.0.1", certs + "/good.pem", "https"},  // the certificate names localhost only
      {"localhost", certs + "/other.pem", "https"},  // another issuer
      {"localhost", "", "https"},                   // the system's certificates only
      {"localhost", certs + "/good.pem", "http"},    // never without TLS
  };
  for (const Case& c : cases) {
    Settings(c.host, c.ca, c.scheme);
    mUpdate::Outcome o;
    EXPECT_EQ(Check(o), kDownloadError) << c.host << " " << c.ca << " " << c.scheme;
    EXPECT_EQ(o, mUpdate::Outcome::DownloadError);
    EXPECT_TRUE(PrivateFolderEmpty());
  }
}

TEST_F(OnlineUpdateTest, DownloadReportsProgressAndRefusesASecondStartMeanwhile) {
  VersionFile("[version]\nmajor=0\nminor=2\nrevision=1040\n");
  DownloadOptions opt;
  opt.caFile = certs + "/good.pem";
  opt.httpsOnly = true;
  CFileDownload d;
  std::vector<int32_t> codes;
  bool second = true, busyInside = false, heldInside = false;
  d.Events.OnProgress = [&](int32_t, int32_t, int32_t code, const std::string& text) {
    codes.push_back(code);
    busyInside = d.Busy();
    heldInside = d.BindingHeld();
    if (code == 5) second = d.StartDownloading("https://localhost:1/x", root + "/x", &opt);
    EXPECT_NE(text.find("localhost"), std::string::npos);
  };
  const std::string url = "https://localhost:" + std::to_string(port) + "/Update/update.txt";
  ASSERT_TRUE(d.StartDownloading(url, priv + "Update.qsx", &opt));
  EXPECT_FALSE(second);
  EXPECT_TRUE(busyInside);
  EXPECT_TRUE(heldInside);
  EXPECT_FALSE(d.Busy());
  EXPECT_FALSE(d.BindingHeld());
  ASSERT_GE(codes.size(), 5u);
  EXPECT_EQ(codes[0], 1);
  EXPECT_EQ(codes[1], 2);
  EXPECT_EQ(codes[2], 4);
  EXPECT_EQ(codes.back(), 6);
  EXPECT_EQ(ReadFile(priv + "Update.qsx").size(), 40u);
  EXPECT_EQ((std::filesystem::status(priv + "Update.qsx").permissions() & std::filesystem::perms::all),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // A failed download leaves the target as it was and no other file.
  WriteFile(priv + "Update.qsx", "kept");
  EXPECT_FALSE(d.StartDownloading(url + ".missing", priv + "Update.qsx", &opt));
  EXPECT_EQ(ReadFile(priv + "Update.qsx"), (Bytes{'k', 'e', 'p', 't'}));
  // Aborted from the progress notice: the same.
  d.Events.OnProgress = [&](int32_t, int32_t, int32_t code, const std::string&) {
    if (code == 4) d.AbortDownloading();
  };
  EXPECT_FALSE(d.StartDownloading(url, priv + "Update.qsx", &opt));
  EXPECT_EQ(ReadFile(priv + "Update.qsx"), (Bytes{'k', 'e', 'p', 't'}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(priv), {}), 1);
}

TEST_F(OnlineUpdateTest, ProgramsAreNeverStarted) {
  // A script that would leave a mark if it ran, in each form a program takes.
  const std::string mark = root + "/ran";
  const std::string body = "#!/bin/sh\ntouch '" + mark + "'\n";
  struct Case {
    std::string name;
    bool exec;
  } cases[] = {{"qsx_1.exe", false}, {"tool", true}, {"script.sh", false}, {"noext", false}};
  // Processes the calls start, and those they leave behind, become ours.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  for (const Case& c : cases) {
    const std::string p = priv + c.name;
    WriteFile(p, body);
    if (c.exec) std::filesystem::permissions(p, std::filesystem::perms::owner_all);
    EXPECT_TRUE(IsProgramFile(p)) << c.name;
    EXPECT_EQ(ShellExecute(HWND(), "open", p, "/opt/lumora/lumora\n49443", "", 1), SE_ERR_ACCESSDENIED) << c.name;
  }
  EXPECT_EQ(ShellExecute(HWND(), "open", priv + "absent.exe", "", "", 1), SE_ERR_FNF);
  EXPECT_EQ(ShellExecute(HWND(), "runas", priv + "tool", "", "", 1), SE_ERR_NOASSOC);
  // Whatever was started has ended (a detached one included, handed to us).
  EXPECT_TRUE(ChildrenEnded(60)) << "a process started by the calls still runs";
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  EXPECT_FALSE(std::filesystem::exists(mark));
}

TEST(OnlineUpdateText, VersionValuesAndTimerText) {
  EXPECT_EQ(mUpdate::VersionValue(0, 2, 1039), 21039.0);
  EXPECT_EQ(mUpdate::VersionValue(0, 2, 1040), 21040.0);
  EXPECT_EQ(mUpdate::VersionValue(1, 0, 0), 1e8);
  EXPECT_EQ(mUpdate::TimerText(45296.13f), "45296.13");
  EXPECT_EQ(mUpdate::TimerText(3600.0f), "3600");
  EXPECT_EQ(mUpdate::TimerText(0.5f), "0.5");
  EXPECT_EQ(mUpdate::DefaultUrl().rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace docsavetest
