#pragma once

// Recording fakes of the server core's ports, shared by the server tests and
// the server fuzz harness. The test plays the socket layer: it appends
// connections (`connections`), tells the core, and reads back what the core
// sent, closed and showed.

#include "serverlink.h"
#include "serverview.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

struct Sent
{
    int index;
    QByteArray bytes;
    int gapMs;
    bool operator==(const Sent &) const = default;
};

inline char *toString(const Sent &s)
{
    return qstrdup(QByteArray("to " + QByteArray::number(s.index) + " gap " + QByteArray::number(s.gapMs) + ": "
                              + s.bytes.toPercentEncoding("<> !?")).constData());
}

class FakeLink : public server::ServerLink
{
public:
    bool listen(QString *error) override
    {
        if (!listenError.isEmpty()) {
            *error = listenError;
            return false;
        }
        listening = true;
        return true;
    }
    void stop() override
    {
        listening = false;
        connections = 0;
        ++stops;
    }
    bool isListening() const override { return listening; }
    quint16 port() const override { return 4242; }
    QString hostName() const override { return QStringLiteral("serverhost"); }
    void send(int index, const QByteArray &message, int gapMs) override
    {
        if (onSend)
            onSend(index, message, gapMs);
        sent.append({index, message, gapMs});
    }
    void close(int index) override
    {
        if (onClose)
            onClose(index);
        closed.append(index);
    }
    QByteArray peerAddress(int index) const override { return peers.value(index); }
    QByteArray localAddress(int index) const override { return locals.value(index); }

    chat::Transport transport(int index) const override
    {
        return transports.value(index, chat::Transport::Legacy);
    }
    bool isEncrypted(int index) const override { return encrypted.contains(index); }

    QList<Sent> take() { return std::exchange(sent, {}); }
    void forget()
    {
        sent.clear();
        closed.clear();
    }

    bool listening = false;
    QString listenError;
    int connections = 0;
    int stops = 0;
    QList<Sent> sent;
    QList<int> closed;
    // The transport of the connection at each index, as the core will ask
    // when it opens; legacy unless set.
    QMap<int, chat::Transport> transports;
    QMap<int, QByteArray> peers;       // where each connection comes from
    QMap<int, QByteArray> locals;      // the own address each one reached
    QList<int> encrypted;              // the connections inside TLS
    // Called as each send and close happens, before it is recorded, for a
    // caller that must follow them in step with the core.
    std::function<void(int index, const QByteArray &message, int gapMs)> onSend;
    std::function<void(int index)> onClose;
};

namespace server {
// Found by QCOMPARE through the argument's namespace.
inline char *toString(const ServerError &e)
{
    return qstrdup(QByteArray("error kind " + QByteArray::number(int(e.kind)) + " position "
                              + QByteArray::number(e.position) + ": " + e.detail.toUtf8()).constData());
}
} // namespace server

class FakeView : public server::ServerView
{
public:
    void setUsers(const QList<server::UserRow> &r) override { rows = r; }
    void setConnectionCount(int count) override { connectionCount = count; }
    void clearConnectionCount() override { connectionCount.reset(); }
    void setHostName(const QString &text) override { hostName = text; }
    void reportError(const server::ServerError &error) override { errors.append(error); }
    void reportPasswordRefused(server::PasswordResult why) override { refusals.append(why); }
    void logLine(const QString &text) override { log.append(text); }

    void forget()
    {
        errors.clear();
        refusals.clear();
        log.clear();
    }

    QList<server::UserRow> rows;
    std::optional<int> connectionCount; // none shown: never set, or cleared
    QString hostName;
    QList<server::ServerError> errors;
    QList<server::PasswordResult> refusals;
    QStringList log;
};
