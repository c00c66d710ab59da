#pragma once

// Recording fakes of the client core's ports, and a small fixture that wires
// them to a ClientCore.

#include "catalogue.h"
#include "clientcore.h"
#include "clientlink.h"
#include "clientview.h"
#include "textcodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QList>
#include <QMap>
#include <QString>

#include <deque>

namespace fake {

using client::BoxButton;
using client::BoxButtons;
using client::BoxKind;
using client::Command;
using client::Dialog;

struct Line
{
    QByteArray text;
    client::LineKind kind;
    bool operator==(const Line &) const = default;
};

inline char *toString(const Line &l)
{
    return qstrdup(QByteArray(l.text.toPercentEncoding(" <>\"':!/?,.") + " as kind "
                              + QByteArray::number(int(l.kind))).constData());
}

struct Box
{
    BoxKind kind;
    QByteArray text;
    BoxButtons buttons;
};

class Link : public client::ClientLink
{
public:
    client::ClientCore *core = nullptr;
    bool connected = false;
    QList<QByteArray> sent;           // what reached the wire
    QList<QPair<QByteArray, quint16>> connects;
    int closes = 0;

    void send(const QByteArray &request, int) override
    {
        if (connected)
            sent.append(request);
    }
    void close() override
    {
        ++closes;
        if (connected) {
            connected = false;
            // As the real socket: the disconnect handling runs inside close().
            if (core)
                core->onDisconnected();
        }
    }
    void connectToHost(const QByteArray &host, quint16 port) override { connects.append({host, port}); }
    bool isConnected() const override { return connected; }
    QByteArray localHostName() const override { return "deskhost"; }
    QByteArray localAddress() const override { return "10.1.2.3"; }
};

class View : public client::ClientView
{
public:
    QList<Line> lines;
    int clears = 0;
    QList<QByteArray> list;
    QByteArray nickLabel = "Nick";
    QByteArray topic;
    QByteArray panels[3];
    QMap<Command, bool> enabled;
    QMap<Command, bool> visible;
    QList<Dialog> shown;
    QList<Dialog> hidden;
    QList<Box> boxes;
    std::deque<BoxButton> answers; // answers to the next boxes; Ok when empty
    bool windowDisabled = false;
    int endProgramCalls = 0;
    QByteArray name, nick, host;

    void appendLine(const QByteArray &text, client::LineKind kind) override { lines.append({text, kind}); }
    void clearChat() override
    {
        lines.clear();
        ++clears;
    }
    void setOnlineList(const QList<QByteArray> &nicks) override { list = nicks; }
    void setOwnNickLabel(const QByteArray &n) override { nickLabel = n; }
    void setTopicLabel(const QByteArray &t) override { topic = t; }
    void setStatusPanel(int panel, const QByteArray &text) override { panels[panel] = text; }
    void setCommandEnabled(Command c, bool on) override { enabled[c] = on; }
    void setCommandVisible(Command c, bool on) override { visible[c] = on; }
    void showDialog(Dialog d) override { shown.append(d); }
    void hideDialog(Dialog d) override { hidden.append(d); }
    BoxButton messageBox(BoxKind kind, const QByteArray &text, BoxButtons buttons) override
    {
        boxes.append({kind, text, buttons});
        if (answers.empty())
            return BoxButton::Ok;
        const BoxButton b = answers.front();
        answers.pop_front();
        return b;
    }
    QString askSaveFileName(const QString &, const QString &, const QString &) override { return {}; }
    void disableMainWindow() override { windowDisabled = true; }
    void endProgram() override { ++endProgramCalls; }
    QByteArray ownName() const override { return name; }
    QByteArray ownNick() const override { return nick; }
    QByteArray serverHost() const override { return host; }
    void setOwnNick(const QByteArray &n) override { nick = n; }

    QList<QByteArray> texts() const
    {
        QList<QByteArray> out;
        for (const Line &l : lines)
            out.append(l.text);
        return out;
    }
};

// A core with its fakes, a fixed clock, and helpers to bring it online.
struct Client
{
    Link link;
    View view;
    client::ClientCore core{link, view};
    QDateTime now{QDate(2024, 3, 5), QTime(14, 7, 9)};

    Client()
    {
        link.core = &core;
        core.setClock([this] { return now; });
        core.onStart();
    }

    client::ClientState &state() { return core.state(); }

    // Registration OK and the connection opening, with `nick` as own nick.
    void connect(const QByteArray &nick = "ann", const QByteArray &name = "Ann A", const QByteArray &host = "srv")
    {
        view.nick = nick;
        view.name = name;
        view.host = host;
        core.connectToServer();
        link.connected = true;
        core.onConnected();
    }

    // Connected, at `position`, with these users online; what was sent and
    // shown so far is forgotten.
    void online(const QList<QByteArray> &nicks, int position, const QByteArray &password = "pw")
    {
        connect(nicks.value(position, "someone"));
        core.onNotice(chat::buildPosition(position, password));
        core.onNotice(chat::buildNickList(nicks));
        link.sent.clear();
        view.lines.clear();
        view.boxes.clear();
        view.shown.clear();
        view.hidden.clear();
    }

    QByteArray stamp() const
    {
        const QLocale locale = QLocale::system();
        return chat::toWire(locale.toString(now.time(), QLocale::LongFormat)) + " on "
               + chat::toWire(locale.toString(now.date(), QLocale::ShortFormat));
    }
};

} // namespace fake
