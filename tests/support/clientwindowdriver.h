#pragma once

// One whole client (a ClientSession: socket, core, transfer components and the
// real main window), shown offscreen in the test process: message boxes are
// answered OK and kept, and ending the program does nothing, so a test can
// drive the window through its controls and read what it shows.

#include "chatview.h"
#include "clientoptions.h"
#include "fileofferbar.h"
#include "clientsession.h"
#include "mainwindow.h"

#include <QPushButton>
#include <QString>
#include <QStringList>

#include <memory>

class ClientWindowDriver
{
public:
    explicit ClientWindowDriver(const client::ClientOptions &options)
        : session(std::make_unique<client::ClientSession>(options)), window(&session->window())
    {
        window->setMessageBoxHook([this](client::BoxKind, const QString &text, client::BoxButtons) {
            boxes.append(text);
            return client::BoxButton::Ok;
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
    // keeps to the legacy port, as with --legacy.
    static client::ClientOptions options(quint16 serverPort, quint16 transferPort = 0, quint16 framedPort = 0)
    {
        client::ClientOptions o;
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
    QStringList boxes; // the texts of the message boxes shown so far
    QStringList offers; // the file offers shown so far
    bool acceptOffers = true;
};
