#include "clientsession.h"

#include "connectdialog.h"
#include "mainwindow.h"
#include "textcodec.h"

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
    m_core.setServerPort(options.serverPort);

    // Files go to the same transfer port this client receives on; an answer
    // to an offer reads the Send File dialog as it stands then.
    m_transfer.setPeerPort(options.transferPort);
    m_transfer.setOfferFields([this] { return m_window->offerRecipient(); },
                              [this] { return m_window->offerFilePath(); });
    m_core.setTransferLink(&m_transfer);

    connect(&m_socket, &chat::ClientSocket::connected, this, [this] {
        m_window->setTransportPanel(m_socket.transport() == chat::Transport::Framed ? QStringLiteral("framed")
                                                                                      : QStringLiteral("legacy"));
        m_core.onConnected();
        // Said once the chat view has been cleared for the new connection.
        if (!m_fallback.isEmpty())
            m_window->appendLine(chat::toWire(std::exchange(m_fallback, QString())), LineKind::Info);
    });
    // The framed port did not answer as it should: the connection goes on
    // over the legacy port, and one line will say so.
    connect(&m_socket, &chat::ClientSocket::fellBack, this, [this](const QString &reason) { m_fallback = reason; });
    connect(&m_socket, &chat::ClientSocket::read, this, [this](const QByteArray &message) { m_core.onNotice(message); });
    connect(&m_socket, &chat::ClientSocket::disconnected, this, [this] {
        m_window->setTransportPanel(QString());
        m_fallback.clear();
        m_core.onDisconnected();
    });
    connect(&m_socket, &chat::ClientSocket::error, this, [this](const QString &reason) {
        m_fallback.clear();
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

    ConnectDialog *registration = m_window->connectDialog();
    if (options.name)
        registration->Edit1->setText(*options.name);
    if (options.nick)
        registration->Edit2->setText(*options.nick);
    if (options.host)
        registration->Edit3->setText(*options.host);
}

ClientSession::~ClientSession()
{
    // Nothing from the socket reaches the core any more, and the windows go
    // while the core they hold is still there.
    m_socket.disconnect(this);
    m_window.reset();
}

void ClientSession::show()
{
    m_window->show();
    if (m_options.connectAtStart)
        QTimer::singleShot(0, m_window->connectDialog(), &ConnectDialog::BitBtn1Click);
}

} // namespace client
