// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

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

QByteArray Encode(const THandOver& handOver) {
    return handOver.path.toPercentEncoding() + ' ' + handOver.startupId.toPercentEncoding() + ' ' +
           handOver.activationToken.toPercentEncoding() + '\n';
}

THandOver Decode(const QByteArray& line) {
    const QList<QByteArray> fields = line.split(' ');
    const auto field = [&](qsizetype i) {
        return i < fields.size() ? QByteArray::fromPercentEncoding(fields[i]) : QByteArray();
    };
    return {field(0), field(1), field(2)};
}
} // namespace

THandOver THandOver::FromEnvironment(QByteArray path) {
    return {std::move(path), qgetenv("DESKTOP_STARTUP_ID"), qgetenv("XDG_ACTIVATION_TOKEN")};
}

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

// Each connection sends one line, the path, the startup id and the activation token
// percent-encoded (a file name may hold a line feed or a space) and separated by spaces,
// and gets "ok" back once it is taken.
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
            const THandOver handOver = Decode(line);
            socket->write(kTaken);
            socket->flush();
            socket->disconnectFromServer();
            emit Received(handOver);
        });
    }
}

// The running copy takes its lock before it listens, so a copy started in between finds
// no socket yet: it tries again until the deadline.
bool HandOver(const std::string& key, const THandOver& handOver, int timeoutMs) {
    const QString name = InstanceSocketName(key);
    if (name.isEmpty()) {
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(500)) {
            socket.write(Encode(handOver));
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
