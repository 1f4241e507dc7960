#include "common/gui/single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace common::gui {
namespace {

constexpr int kConnectTries = 20;
constexpr int kConnectWaitMs = 100;
constexpr char kActivate[] = "activate\n";

// A Unix socket may live at any path; a Windows pipe name has no folder.
QString ServerName(const QString& key, const QString& directory) {
#ifdef Q_OS_UNIX
  return QDir(directory).filePath(key + QStringLiteral(".socket"));
#else
  Q_UNUSED(directory);
  return key;
#endif
}

}  // namespace

SingleInstance::SingleInstance(const QString& key, const QString& directory, QObject* parent)
    : QObject(parent), server_name_(ServerName(key, directory)), lock_(QDir(directory).filePath(key + ".lock")) {
  lock_.setStaleLockTime(0);  // a copy that crashed leaves a lock whose process is gone: taken over
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      emit activationRequested();
    }
  });
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Claim() {
  if (!lock_.tryLock(0)) {
    HandOver();
    return false;
  }
  // A socket file left by a copy that crashed would keep the name taken.
  QLocalServer::removeServer(server_name_);
  server_.listen(server_name_);
  return true;
}

// The running copy may hold its lock a moment before it listens.
void SingleInstance::HandOver() const {
  for (int attempt = 0; attempt < kConnectTries; ++attempt) {
    QLocalSocket socket;
    socket.connectToServer(server_name_);
    if (socket.waitForConnected(kConnectWaitMs)) {
      socket.write(kActivate);
      socket.waitForBytesWritten(kConnectWaitMs);
      socket.disconnectFromServer();
      return;
    }
    QThread::msleep(kConnectWaitMs);
  }
}

QString InstanceKey(const QString& program) {
  QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
  user.remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
  return program + QLatin1Char('-') + (user.isEmpty() ? QStringLiteral("user") : user);
}

QString InstanceDirectory() {
#ifdef Q_OS_WIN
  return QDir::tempPath();
#else
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
#endif
}

}  // namespace common::gui
