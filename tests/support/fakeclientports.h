#pragma once

// Recording fakes of the client core's ports (the server link, the windows,
// the transfer components), and a small fixture that wires them to a
// ClientCore. Shared by the client tests and the client fuzz harness, which
// adds its checks by overriding a call and passing it on.

#include "catalogue.h"
#include "clientcore.h"
#include "clientlink.h"
#include "clientview.h"
#include "textcodec.h"
#include "transferlink.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <deque>
#include <functional>

namespace fake {

using client::BoxButton;
using client::BoxButtons;
using client::BoxKind;
using client::Command;
using client::Dialog;
using client::LineKind;

struct Line
{
    QByteArray text;
    LineKind kind;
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

// The connection to the server: sends only while connected, records what
// reached the wire and every connection attempt.
class Link : public client::ClientLink
{
public:
    client::ClientCore *core = nullptr;
    bool connected = false;
    bool framed = false;              // the connection speaks the framed transport
    bool encrypted = true;            // ... inside TLS, as our client does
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
    bool isFramed() const override { return connected && framed; }
    bool isEncrypted() const override { return connected && framed && encrypted; }
    // The framed transport speaks the Unicode layout; before a connection
    // the framed one is tried unless `legacyOnly`.
    bool isUnicode() const override { return connected ? framed : !legacyOnly; }
    bool legacyOnly = true;
};

// The windows: records every line, box, dialog and command change; boxes are
// answered from `answers` (then OK), the save dialog from `chosen` (then
// cancelled).
class View : public client::ClientView
{
public:
    QList<Line> lines;
    QList<QByteArray> list;
    QByteArray nickLabel = "Nick";
    QByteArray topic;
    std::array<QByteArray, 3> panels; // a panel outside them throws
    QMap<Command, bool> enabled;
    QMap<Command, bool> visible;
    QList<Dialog> shown;
    QList<Dialog> hidden;
    QList<Box> boxes;
    std::deque<BoxButton> answers; // answers to the next boxes; Ok when empty
    // Runs once while the next box is open, as events do in its event loop.
    std::function<void()> whileBoxOpen;
    int withdrawn = 0; // questions closed by withdrawQuestion()
    bool windowFrozen = false;
    QStringList unicodeTexts; // appendText's lines, as given
    int endProgramCalls = 0;
    QList<std::pair<client::Attention, QByteArray>> attentions; // in order
    QList<QByteArray> attentionsFrom; // who each of them comes from
    client::ClientCore *core = nullptr; // answers the offers
    QList<QByteArray> offers;           // every offer shown, in order
    QByteArray offerShown;              // the offer shown now; empty when none
    bool holdOffers = false;
    QByteArray name, nick, host;   // the registration dialog's fields
    QByteArray recipient;          // the Send File dialog's nick field
    QString filePath;              // the Send File dialog's file field

    struct Ask
    {
        QString title, filter, suffix, proposed;
    };
    QList<Ask> asks;               // save dialogs shown
    std::deque<QString> chosen;    // their answers; empty string: cancel
    std::function<void()> whileAsking; // runs once, inside the next save dialog

    void appendLine(const QByteArray &text, LineKind kind) override { lines.append({text, kind}); }
    // Kept in `lines` too, as the wire would spell them.
    void appendText(const QString &text, LineKind kind) override
    {
        unicodeTexts.append(text);
        lines.append({chat::toWire(text), kind});
    }
    // As the chat view does it: a progress line is rewritten where it stands.
    std::array<qsizetype, 2> progressLines{-1, -1};
    int progressUpdates = 0;
    void setProgressLine(client::TransferDirection d, const QByteArray &text, LineKind kind) override
    {
        ++progressUpdates;
        qsizetype &at = progressLines[std::size_t(d)];
        if (at < 0 || at >= lines.size()) {
            lines.append({text, kind});
            at = lines.size() - 1;
        } else {
            lines[at].text = text;
        }
    }
    void endProgressLine(client::TransferDirection d) override { progressLines[std::size_t(d)] = -1; }
    void setOnlineList(const QList<QByteArray> &nicks) override { list = nicks; }
    void setOwnNickLabel(const QByteArray &n) override { nickLabel = n; }
    void setTopicLabel(const QByteArray &t) override { topic = t; }
    void setStatusPanel(int panel, const QByteArray &text) override { panels.at(std::size_t(panel)) = text; }
    void setCommandEnabled(Command c, bool on) override { enabled[c] = on; }
    void setCommandVisible(Command c, bool on) override { visible[c] = on; }
    void showDialog(Dialog d) override { shown.append(d); }
    void hideDialog(Dialog d) override { hidden.append(d); }
    BoxButton messageBox(BoxKind kind, const QByteArray &text, BoxButtons buttons) override
    {
        boxes.append({kind, text, buttons});
        if (whileBoxOpen) {
            auto once = std::move(whileBoxOpen);
            whileBoxOpen = nullptr;
            once();
        }
        if (answers.empty())
            return BoxButton::Ok;
        const BoxButton b = answers.front();
        answers.pop_front();
        return b;
    }
    void withdrawQuestion() override { ++withdrawn; }
    QString askSaveFileName(const QString &title, const QString &filter, const QString &suffix,
                            const QString &proposed) override
    {
        asks.append({title, filter, suffix, proposed});
        if (whileAsking) {
            auto once = std::move(whileAsking);
            whileAsking = nullptr;
            once();
        }
        if (chosen.empty())
            return {};
        QString c = chosen.front();
        chosen.pop_front();
        return c;
    }
    // A file offer: recorded, and answered at once from `answers` (Ok
    // accepts, anything else declines) unless `holdOffers` keeps it shown.
    void showFileOffer(const QByteArray &text) override
    {
        offers.append(text);
        offerShown = text;
        if (holdOffers || !core)
            return;
        BoxButton b = BoxButton::Ok;
        if (!answers.empty()) {
            b = answers.front();
            answers.pop_front();
        }
        core->offers().answer(b == BoxButton::Ok);
    }
    void hideFileOffer() override { offerShown.clear(); }
    void attention(client::Attention what, const QByteArray &text, const QByteArray &from) override
    {
        attentions.append({what, text});
        attentionsFrom.append(from);
    }
    void freezeMainWindow() override { windowFrozen = true; }
    void endProgram() override { ++endProgramCalls; }
    QByteArray ownName() const override { return name; }
    QByteArray ownNick() const override { return nick; }
    QByteArray serverHost() const override { return host; }
    void setOwnNick(const QByteArray &n) override { nick = n; }
    QByteArray offerRecipient() const override { return recipient; }
    QString offerFilePath() const override { return filePath; }

    QList<QByteArray> texts() const
    {
        QList<QByteArray> out;
        for (const Line &l : lines)
            out.append(l.text);
        return out;
    }
};

// The sending and receiving components: records every send started, every
// arming and every save.
class Transfer : public client::TransferLink
{
public:
    bool busy = false;             // a send is running
    bool canOpen = true;           // the next send's file opens
    QList<QPair<QByteArray, QString>> starts; // host, path
    int arms = 0;
    QList<QPair<QByteArray, QByteArray>> armedFor; // offerer, address
    int cancels = 0;
    struct Save
    {
        QString temp, destination;
        bool replace;
    };
    QList<Save> saves;
    bool saveWorks = true;
    QStringList discarded;

    QString lastPath; // the file of the last send asked for
    // The secret and fingerprint of each send started, and of each secured
    // arming (offerer, file name, secret, tls); what a TLS arming answers.
    QList<QPair<QByteArray, QString>> keys;
    struct SecuredArm
    {
        QByteArray offerer, fileName, secret;
        bool tls;
    };
    QList<SecuredArm> securedArms;
    QString armFingerprint = QStringLiteral("SHA256:") + QString(64, QLatin1Char('e'));
    QList<quint16> ports;     // the port of each send started (0: the usual)
    quint16 listening = 6711; // the port files arrive on
    quint16 receivingPort() const override { return listening; }
    bool startSending(const QByteArray &host, const QString &path, const QByteArray &secret = QByteArray(),
                      const QString &fingerprint = QString(), quint16 port = 0) override
    {
        lastPath = path;
        ports.append(port);
        keys.append({secret, fingerprint});
        if (!canOpen)
            return false;
        starts.append({host, path});
        busy = true;
        return true;
    }
    bool isSending() const override { return busy; }
    QString sendError() const override { return QStringLiteral("Cannot open file ") + lastPath; }
    void armReceiver(const QByteArray &offerer, const QByteArray &from) override
    {
        ++arms;
        armedFor.append({offerer, from});
    }
    QString armSecuredReceiver(const QByteArray &offerer, const QByteArray &from, const QByteArray &fileName,
                               const QByteArray &secret, bool tls) override
    {
        armReceiver(offerer, from);
        securedArms.append({offerer, fileName, secret, tls});
        return tls ? armFingerprint : QString();
    }
    void cancelTransfers() override { ++cancels; }
    bool saveReceivedFile(const QString &temp, const QString &destination, bool replace, QString *error) override
    {
        saves.append({temp, destination, replace});
        if (!saveWorks)
            *error = QStringLiteral("disk full");
        return saveWorks;
    }
    void discardReceivedFile(const QString &temp) override { discarded.append(temp); }
};

// A core with its fakes, a fixed clock, and helpers to bring it online.
struct Client
{
    Link link;
    View view;
    Transfer transfer;
    client::ClientCore core{link, view};
    QDateTime now{QDate(2024, 3, 5), QTime(14, 7, 9)};

    Client()
    {
        link.core = &core;
        view.core = &core;
        core.setClock([this] { return now; });
        core.offers().setTransferLink(&transfer);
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
