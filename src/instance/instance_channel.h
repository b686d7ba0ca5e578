// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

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

// What a later copy hands over: its file, and the tokens its launcher gave it so that
// the running window may take the focus and end the launch feedback in its place.
struct THandOver {
    QByteArray path;            // empty: the later copy was started without a file
    QByteArray startupId;       // DESKTOP_STARTUP_ID (X11 startup notification)
    QByteArray activationToken; // XDG_ACTIVATION_TOKEN (Wayland xdg-activation)

    // The tokens of this process's own start.
    static THandOver FromEnvironment(QByteArray path);
};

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
    void Received(const tonvik::instance::THandOver& handOver);

private:
    void Accept();

    QString name_;
    QLocalServer* server_;
};

// The later copy's end: hands `handOver` to the running copy and waits for it to be
// taken. False when no copy answered within `timeoutMs`. Needs no display.
bool HandOver(const std::string& key, const THandOver& handOver, int timeoutMs = 10000);

} // namespace tonvik::instance
