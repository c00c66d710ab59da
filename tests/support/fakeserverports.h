#pragma once

#include "serverlink.h"
#include "serverview.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <initializer_list>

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

// Records what the core sends and closes; the test plays the socket layer.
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
    int count() const override { return connections; }
    void send(int index, const QByteArray &message, int gapMs) override { sent.append({index, message, gapMs}); }
    void close(int index) override { closed.append(index); }

    QList<Sent> take() { return std::exchange(sent, {}); }

    bool listening = false;
    QString listenError;
    int connections = 0;
    int stops = 0;
    QList<Sent> sent;
    QList<int> closed;
};

class FakeView : public server::ServerView
{
public:
    void setUsers(const QList<server::UserRow> &r) override { rows = r; }
    void setCountLabel(const QString &text) override { countLabel = text; }
    void setHostName(const QString &text) override { hostName = text; }
    void showError(const QString &text) override { errors.append(text); }
    void showMessage(const QString &text) override { messages.append(text); }
    void logLine(const QString &text) override { log.append(text); }

    QList<server::UserRow> rows;
    QString countLabel = QStringLiteral("0 ");
    QString hostName;
    QStringList errors;
    QStringList messages;
    QStringList log;
};
