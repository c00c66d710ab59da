#include "clientsession.h"

#include "connectdialog.h"
#include "certificatefingerprint.h"
#include "hostfield.h"
#include "mainwindow.h"
#include "textcodec.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QLineEdit>
#include <QTimer>

#include <utility>

namespace client {

ClientSession::ClientSession(const ClientOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_link(m_socket)
    // The window only keeps a reference to the core, which is built next:
    // the core needs the window as its view.
    , m_window(std::make_unique<MainWindow>(m_core))
    , m_core(m_link, *m_window)
    , m_transfer(m_core)
{
    m_link.setTransferAddress(options.transferAddress);
    m_link.setTransport(options.framedPort, options.legacyOnly);
    m_socket.setTlsEnabled(options.tls);
    m_link.setTrustFingerprint(options.trustFingerprint);
    m_link.setTrustLookup([this](const QString &server) { return trustedFingerprint(server); });
    m_core.setServerPort(options.serverPort);
    // After a lost connection the core comes back by itself; it says how long
    // to wait before each try.
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] { m_core.onReconnectTimer(); });
    m_core.reconnect().setTimer([this](int ms) { m_reconnectTimer.start(ms); }, [this] { m_reconnectTimer.stop(); });

    // Files go to the same transfer port this client receives on.
    m_transfer.setPeerPort(options.transferPort);
    m_core.offers().setTransferLink(&m_transfer);

    connect(&m_socket, &chat::ClientSocket::connected, this, [this] {
        m_window->setTransportPanel(m_socket.transport() == chat::Transport::Framed ? QStringLiteral("framed")
                                                                                      : QStringLiteral("legacy"));
        // From now on this server is held to TLS, with this certificate.
        if (m_socket.isEncrypted()) {
            const QString shown = chat::fingerprint::of(m_socket.peerCertificate());
            setTrustedFingerprint(m_link.server(), shown);
            m_window->setSecurityPanel(true, true,
                                       QCoreApplication::translate("ClientSession", "%1\nCertificate fingerprint:\n%2")
                                           .arg(m_socket.tlsSummary(), chat::fingerprint::grouped(shown)));
        } else {
            m_window->setSecurityPanel(true, false,
                                       QCoreApplication::translate("ClientSession", "The connection to the server is "
                                                                                    "not encrypted: anyone on the "
                                                                                    "network can read it"));
        }
        m_core.onConnected();
        // The fields that made a connection are the ones to offer next time.
        saveSettings();
        // Said once the chat view has been cleared for the new connection.
        if (!m_fallback.isEmpty())
            m_window->appendLine(chat::toWire(std::exchange(m_fallback, QString())), LineKind::Info);
    });
    // The framed port did not answer as it should: the connection goes on
    // over the legacy port, and one line will say so.
    connect(&m_socket, &chat::ClientSocket::fellBack, this, [this](const QString &reason) {
        m_fallback += (m_fallback.isEmpty() ? QString() : QStringLiteral("\n")) + reason;
    });
    // The questions wait until the failed attempt has been reported: the
    // user answers with its line in view, and a yes connects anew.
    connect(&m_socket, &chat::ClientSocket::certificateRejected, this,
            [this](const QString &shown, const QString &trusted) {
                const QString server = m_link.server();
                // A certificate not seen before is a question, not a failure:
                // the attempt ends without a red line.
                m_certificateQuestion = trusted.isEmpty();
                QTimer::singleShot(0, this, [this, server, shown, trusted] {
                    const QByteArray where = chat::toWire(server);
                    const bool yes = trusted.isEmpty() ? m_core.trust().confirmNewCertificate(where, shown)
                                                       : m_core.trust().confirmChangedCertificate(where, trusted, shown);
                    if (!yes) {
                        if (trusted.isEmpty())
                            m_core.trust().onCertificateNotTrusted(where);
                        return;
                    }
                    setTrustedFingerprint(server, shown);
                    m_core.connectToServer();
                });
            });
    connect(&m_socket, &chat::ClientSocket::downgradeRefused, this, [this](const QString &reason) {
        const QString server = m_link.server();
        QTimer::singleShot(0, this, [this, server, reason] {
            if (!m_core.trust().confirmPlainConnection(chat::toWire(server), reason))
                return;
            m_link.allowPlainOnce();
            m_core.connectInClear();
        });
    });
    connect(&m_socket, &chat::ClientSocket::read, this, [this](const QByteArray &message) { m_core.onNotice(message); });
    connect(&m_socket, &chat::ClientSocket::disconnected, this, [this] {
        m_window->setTransportPanel(QString());
        m_window->setSecurityPanel(false, false, QString());
        m_fallback.clear();
        m_core.onDisconnected();
    });
    connect(&m_socket, &chat::ClientSocket::error, this, [this](const QString &reason) {
        m_fallback.clear();
        if (std::exchange(m_certificateQuestion, false))
            m_core.onCertificateQuestion();
        else
            m_core.onSocketError(reason);
    });

    // The start look of the commands and today's date.
    m_core.onStart();
    // Files are received from now until the program ends. A given transfer
    // address is where files arrive: listen there only, so that clients on one
    // machine can each take their own loopback address (127.0.0.2, 127.0.0.3,
    // ...) on the same port.
    const QHostAddress listenAddress = options.transferAddress.isEmpty() ? QHostAddress(QHostAddress::Any)
                                                                          : QHostAddress(options.transferAddress);
    m_transfer.listen(listenAddress, options.transferPort);

    if (options.rememberSettings) {
        m_settings.emplace(options.settingsFile);
        restoreSettings();
        connect(m_window.get(), &MainWindow::settingsChanged, this, &ClientSession::saveSettings);
    }
    // The rooms on the LAN, looked for while the connection dialog is shown.
    ConnectDialog *registration = m_window->connectDialog();
    registration->setRooms(&m_finder.rooms());
    registration->setTrustLookup([this](const QString &server) {
        return m_options.trustFingerprint.isEmpty() ? trustedFingerprint(server) : m_options.trustFingerprint;
    });
    const quint16 framedPort = options.framedPort != 0 ? options.framedPort
                               : options.serverPort < 65535 ? quint16(options.serverPort + 1)
                                                            : options.serverPort;
    m_finder.setDefaultPort(framedPort);
    // Where to look: the command line, else what the settings file says;
    // a remembered list that does not read is passed over with a warning.
    std::optional<QList<RoomFinder::Target>> targets = RoomFinder::parseTargets(options.discover, framedPort);
    if (options.discover.isEmpty() && m_settings) {
        const QString remembered = m_settings->discover();
        targets = RoomFinder::parseTargets(remembered, framedPort);
        if (!targets)
            qWarning("chatclient: Connection/Discover in %s is not a list of IPv4 addresses with optional ports: %s",
                     qUtf8Printable(m_settings->fileName()), qUtf8Printable(remembered));
    }
    m_finder.setTargets(targets.value_or(QList<RoomFinder::Target>()));
    if (options.findRooms)
        connect(registration, &ConnectDialog::shownChanged, this, [this](bool shown) {
            if (shown)
                m_finder.start();
            else
                m_finder.stop();
        });
    // A room chosen from the list names its framed port; an address typed
    // goes to the one the options give.
    connect(registration, &ConnectDialog::framedPortChosen, this, [this](quint16 port) {
        m_link.setTransport(port != 0 ? port : m_options.framedPort, m_options.legacyOnly);
    });
    // The command line wins over what was remembered.
    if (options.name)
        registration->nameField->setText(*options.name);
    if (options.nick)
        registration->setNick(*options.nick);
    if (options.host)
        registration->hostField->setText(*options.host);
}

void ClientSession::restoreSettings()
{
    const RememberedSettings remembered = m_settings->load();
    ConnectDialog *registration = m_window->connectDialog();
    registration->nameField->setText(remembered.name);
    registration->nickField->setText(remembered.nick);
    QString host = remembered.host;
    if (m_options.serverPortGiven) {
        // A port given on the command line beats one remembered in the host.
        if (const std::optional<ServerAddress> address = readHostField(chat::toWire(host), m_options.serverPort))
            host = chat::fromWire(address->host);
    }
    registration->hostField->setText(host);
    if (!remembered.windowGeometry.isEmpty())
        m_window->restoreGeometry(remembered.windowGeometry);
    m_window->setTimestamps(remembered.timestamps);
    m_window->setDesktopNotifications(remembered.desktopNotifications);
    static_assert(RememberedSettings::MinZoom == MainWindow::MinZoom && RememberedSettings::MaxZoom == MainWindow::MaxZoom);
    m_window->setZoom(remembered.zoom);
    m_historyLines = remembered.historyLines;
    m_core.history().setCount(remembered.historyLines);
}

QString ClientSession::trustedFingerprint(const QString &server) const
{
    if (m_settings)
        return m_settings->trustedFingerprint(server);
    return m_trusted.value(server);
}

void ClientSession::setTrustedFingerprint(const QString &server, const QString &fingerprint)
{
    if (fingerprint.isEmpty() || trustedFingerprint(server) == fingerprint)
        return;
    m_trusted.insert(server, fingerprint);
    if (m_settings)
        m_settings->setTrustedFingerprint(server, fingerprint);
}

void ClientSession::saveSettings()
{
    if (!m_settings)
        return;
    RememberedSettings s;
    const ConnectDialog *registration = m_window->connectDialog();
    s.name = registration->nameField->text();
    s.nick = registration->nickField->text();
    s.host = registration->hostField->text();
    s.windowGeometry = m_window->saveGeometry();
    s.timestamps = m_window->timestamps();
    s.desktopNotifications = m_window->desktopNotifications();
    s.zoom = m_window->zoom();
    s.historyLines = m_historyLines;
    m_settings->save(s);
}

ClientSession::~ClientSession()
{
    saveSettings();
    // Nothing from the socket reaches the core any more, and the windows go
    // while the core they hold is still there.
    m_socket.disconnect(this);
    m_window.reset();
}

void ClientSession::show()
{
    m_window->show();
    if (m_options.connectAtStart)
        QTimer::singleShot(0, m_window->connectDialog(), &ConnectDialog::onOkClicked);
    else if (m_window->connectDialog()->hostField->text().trimmed().isEmpty())
        // No server known yet (the first start): connecting is the first step.
        m_window->showDialog(Dialog::Connect);
}

} // namespace client
