#pragma once

// One whole client (a ClientSession: socket, core, transfer components and the
// real main window), shown offscreen in the test process: message boxes are
// kept and answered as the test set (OK unless told otherwise), and ending the
// program does nothing, so a test can drive the window through its controls
// and read what it shows. RawServerDriver is such a client against a raw
// legacy server the test plays itself.

#include "catalogue.h"
#include "chatview.h"
#include "clientoptions.h"
#include "clientsocket.h"
#include "connectdialog.h"
#include "fileofferbar.h"
#include "clientsession.h"
#include "mainwindow.h"
#include "wireform.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

class ClientWindowDriver
{
public:
    explicit ClientWindowDriver(const client::ClientOptions &options)
        : session(std::make_unique<client::ClientSession>(options)), window(&session->window())
    {
        window->setMessageBoxHook([this](client::BoxKind kind, const QString &text, client::BoxButtons buttons) {
            boxes.append(text);
            shownBoxes.append({kind, text, buttons});
            return answers.isEmpty() ? client::BoxButton::Ok : answers.takeFirst();
        });
        window->setEndProgramHook([] {});
        // Offers are kept and accepted with the bar's button, as a user
        // clicks it, once the offer is on screen.
        client::FileOfferBar *bar = window->fileOfferBar();
        QObject::connect(bar, &client::FileOfferBar::offered, bar, [this, bar](const QString &text) {
            offers.append(text);
            if (acceptOffers)
                QMetaObject::invokeMethod(bar->acceptButton(), &QPushButton::click, Qt::QueuedConnection);
        });
    }

    // A participant of a chat on the local server at `serverPort`, over its
    // framed transport at `framedPort` (0: the legacy port only).
    ClientWindowDriver(const QString &name, const QString &nick, quint16 serverPort, quint16 framedPort = 0)
        : ClientWindowDriver(options(serverPort, 0, framedPort))
    {
        this->name = name;
        this->nick = nick;
        window->show();
    }

    ClientWindowDriver(const ClientWindowDriver &) = delete;
    ClientWindowDriver &operator=(const ClientWindowDriver &) = delete;

    // Options for a client on this machine; transfer port 0 takes any free
    // port, so tests running side by side never collide. A test server's
    // framed port is not the one after its legacy port: without it the client
    // keeps to the legacy port, as with --legacy. The options of `o` that
    // these leave alone stay as they are.
    static client::ClientOptions options(quint16 serverPort, quint16 transferPort = 0, quint16 framedPort = 0,
                                         client::ClientOptions o = {})
    {
        o.serverPort = serverPort;
        o.framedPort = framedPort;
        o.legacyOnly = framedPort == 0;
        o.transferPort = transferPort;
        o.transferAddress = QStringLiteral("127.0.0.1");
        return o;
    }

    QStringList lines() const { return window->chatView->lines(); }
    bool hasLine(const QString &line) const { return lines().contains(line); }

    QString name;
    QString nick;
    std::unique_ptr<client::ClientSession> session;
    client::MainWindow *window;
    struct ShownBox
    {
        client::BoxKind kind;
        QString text;
        client::BoxButtons buttons;
    };
    QStringList boxes; // the texts of the message boxes shown so far
    QList<ShownBox> shownBoxes; // the same boxes, with their kind and buttons
    QList<client::BoxButton> answers; // the answers to the next boxes; OK when empty
    QStringList offers; // the file offers shown so far
    bool acceptOffers = true;
};

// The server's side of a raw legacy connection: it listens on a free
// loopback port before the client is made.
struct RawLegacyServer
{
    RawLegacyServer() { server.listen(QHostAddress::LocalHost, 0); }

    QTcpServer server;
    QTcpSocket *peer = nullptr; // the server's side of the client's connection
    QByteArray received;        // what the client sent, in legacy bytes
};

// A client whose server is the test: the window is not shown yet, offers stay
// unanswered, and the test accepts the connection, writes the server's
// notices and reads what the client sent.
class RawServerDriver : public RawLegacyServer, public ClientWindowDriver
{
public:
    // `framedPort`: the framed transport is tried there first (0: legacy only).
    explicit RawServerDriver(client::ClientOptions options = {}, quint16 framedPort = 0)
        : ClientWindowDriver(ClientWindowDriver::options(server.serverPort(), 0, framedPort, options))
    {
        acceptOffers = false;
    }

    // Takes the client's connection once it has sent something (Register
    // comes first).
    bool acceptClient()
    {
        if (!server.waitForNewConnection(10000))
            return false;
        peer = server.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [this] { received += peer->readAll(); });
        return QTest::qWaitFor([this] { return session->socket().isConnected() && !received.isEmpty(); }, 10000);
    }

    // Registration OK through the connect dialog, then the server puts the
    // client at `position` among these users online.
    bool connectAs(const QList<QByteArray> &nicks, int position)
    {
        client::ConnectDialog *dialog = window->connectDialog();
        dialog->nameField->setText(QStringLiteral("Ann A"));
        dialog->nickField->setText(QString::fromLatin1(nicks.value(position)));
        dialog->hostField->setText(QStringLiteral("127.0.0.1"));
        dialog->onOkClicked();
        if (!acceptClient())
            return false;
        notice(chat::buildPosition(position, "pw"));
        notice(chat::buildNickList(nicks));
        received.clear();
        return true;
    }

    // Sends one notice and waits until the client has read it.
    void notice(const QByteArray &message)
    {
        QSignalSpy spy(&session->socket(), &chat::ClientSocket::read);
        // The raw server speaks the legacy wire: Windows-1252.
        peer->write(chat::toLegacy(message));
        peer->flush();
        QVERIFY(spy.wait(10000));
    }
};
