#pragma once

#include "clientcore.h"
#include "clientoptions.h"
#include "clientsettings.h"
#include "clientsocket.h"
#include "clientsocketlink.h"
#include "roomfinder.h"
#include "transfercontroller.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

namespace client {

class MainWindow;

// One running client, put together: the connection to the chat server
// (chat::ClientSocket) and the ClientSocketLink over it, the main window with
// its dialogs, the ClientCore between them, and the TransferController that
// sends and receives files. The session owns all of them and is the one place
// that wires the socket's events to the core.
//
// Built in this order: socket, link, window, core (whose view is the window),
// transfer components. Once built, the core has given the window its start
// look, the registration dialog holds the options' name, nick and host (else
// what the user had last time, when the options ask to remember), and the
// transfer port is open.
class ClientSession : public QObject
{
    Q_OBJECT
public:
    explicit ClientSession(const ClientOptions &options = {}, QObject *parent = nullptr);
    ~ClientSession() override;

    ClientSession(const ClientSession &) = delete;
    ClientSession &operator=(const ClientSession &) = delete;

    // Shows the main window and, when the options ask for it, presses the
    // registration dialog's OK once the event loop runs; else, with no
    // server in its host field, opens the registration dialog.
    void show();

    // Writes what the client remembers: the registration fields, the
    // window's place and size and its settings. Done when a connection is
    // made, when a setting changes and when the session ends; nothing while
    // the options do not ask to remember.
    void saveSettings();

    MainWindow &window() { return *m_window; }
    ClientCore &core() { return m_core; }
    // The connection to the chat server.
    chat::ClientSocket &socket() { return m_socket; }
    // The file-transfer components (NMStrm1, NMStrmServ1) and their wiring.
    TransferController &transfer() { return m_transfer; }
    // The rooms found on the LAN, listed in the connection dialog.
    RoomFinder &finder() { return m_finder; }

private:
    void restoreSettings();
    // The certificate trusted per server ("host:port" of the framed port):
    // in the settings file when the options ask to remember, else for as
    // long as the session runs.
    QString trustedFingerprint(const QString &server) const;
    void setTrustedFingerprint(const QString &server, const QString &fingerprint);

    ClientOptions m_options;
    std::optional<ClientSettings> m_settings;
    chat::ClientSocket m_socket;
    ClientSocketLink m_link;
    std::unique_ptr<MainWindow> m_window;
    ClientCore m_core;
    TransferController m_transfer;
    RoomFinder m_finder;
    // The wait before each try of the automatic reconnect.
    QTimer m_reconnectTimer;
    // How many of the room's latest lines to ask for on joining (remembered).
    int m_historyLines = RememberedSettings().historyLines;
    // Why the framed transport was given up for this connection, to be said
    // once it is up.
    QString m_fallback;
    // The attempt that ends next was stopped by a certificate the user is
    // asked about.
    bool m_certificateQuestion = false;
    QHash<QString, QString> m_trusted;
};

} // namespace client
