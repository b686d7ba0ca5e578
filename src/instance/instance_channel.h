#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <string>

class QLocalServer;

namespace tonvik::instance {

// The per-user local socket of the running copy, beside its single-instance lock; empty
// when the user has no private folder for it (nothing is then handed over).
QString InstanceSocketName(const std::string& key);

// The running copy's end: another copy started later sends it a file to open, or
// nothing, asking only to be brought to the front.
class TInstanceServer : public QObject {
    Q_OBJECT
public:
    TInstanceServer(const std::string& key, QObject* parent);
    // A socket left behind by a copy that crashed is removed first: only the holder of
    // the lock listens, so any socket found is stale. False when listening fails.
    bool Listen();

signals:
    // `path` is empty when the other copy was started without a file.
    void Received(const QByteArray& path);

private:
    void Accept();

    QString name_;
    QLocalServer* server_;
};

// The later copy's end: hands `path` (empty for none) to the running copy and waits for
// it to be taken. False when no copy answered within `timeoutMs`.
bool HandOver(const std::string& key, const QByteArray& path, int timeoutMs = 10000);

} // namespace tonvik::instance
