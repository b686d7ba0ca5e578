#include "instance/instance_channel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "system/runtime_folder.h"

namespace tonvik::instance {

namespace {
// A path is one line; anything longer than any path can be is not read further.
constexpr qint64 kMaxMessage = 64 * 1024;
const char kTaken[] = "ok\n";
} // namespace

QString InstanceSocketName(const std::string& key) {
#ifdef _WIN32
    return QString::fromStdString(key) + "-" + qEnvironmentVariable("USERNAME");
#else
    const std::string folder = PrivateRuntimeFolder();
    return folder.empty() ? QString()
                          : QFile::decodeName(QByteArray::fromStdString(folder + "/" + key)) +
                                QStringLiteral(".socket");
#endif
}

TInstanceServer::TInstanceServer(const std::string& key, QObject* parent)
    : QObject(parent), name_(InstanceSocketName(key)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &TInstanceServer::Accept);
}

bool TInstanceServer::Listen() {
    if (name_.isEmpty()) {
        return false;
    }
    QLocalServer::removeServer(name_);
    return server_->listen(name_);
}

// Each connection sends one line, the path percent-encoded (a file name may hold a line
// feed), and gets "ok" back once it is taken.
void TInstanceServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxMessage) {
                    socket->abort();
                }
                return;
            }
            QByteArray line = socket->readLine(kMaxMessage);
            line.chop(1);
            const QByteArray path = QByteArray::fromPercentEncoding(line);
            socket->write(kTaken);
            socket->flush();
            socket->disconnectFromServer();
            emit Received(path);
        });
    }
}

// The running copy takes its lock before it listens, so a copy started in between finds
// no socket yet: it tries again until the deadline.
bool HandOver(const std::string& key, const QByteArray& path, int timeoutMs) {
    const QString name = InstanceSocketName(key);
    if (name.isEmpty()) {
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(500)) {
            socket.write(path.toPercentEncoding() + '\n');
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(500)) {
            }
            while (!socket.canReadLine() &&
                   socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            }
            return socket.canReadLine() && socket.readLine() == kTaken;
        }
        QThread::msleep(100);
    }
    return false;
}

} // namespace tonvik::instance
