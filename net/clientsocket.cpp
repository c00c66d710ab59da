#include "clientsocket.h"

#include "certificatefingerprint.h"
#include "sendqueue.h"
#include "wireform.h"

#include <QHostInfo>
#include <QPointer>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

#include <utility>

namespace chat {

namespace {

// How long a closed connection may take to hand over what was queued before
// it is cut off, so that a server that stopped reading cannot keep it alive.
constexpr int LingerMs = 10000;

} // namespace

ClientSocket::ClientSocket(QObject *parent)
    : QObject(parent)
    , m_maxQueued(SendQueue::DefaultMaxQueuedBytes)
{
    // A coarse timer may fire up to 5 % early.
    m_answerTimer.setTimerType(Qt::PreciseTimer);
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, [this] {
        if (isProbing())
            fallBack(QStringLiteral("no frame within %1 s").arg(FramedAnswerTimeoutMs / 1000.0));
    });
}

ClientSocket::~ClientSocket()
{
    // Cut the signals first: the socket dies with us and must not call back
    // into a half-destroyed object.
    if (m_socket)
        m_socket->disconnect(this);
}

void ClientSocket::connectToHost(const QString &host, quint16 port)
{
    connectToHost(host, port, 0, Transport::Legacy);
}

void ClientSocket::connectToHost(const QString &host, quint16 legacyPort, quint16 framedPort,
                                 Transport preferred)
{
    if (m_connected)
        close();
    else if (m_socket)
        dropSocket();

    m_lastError.clear();
    m_probingClear = false;
    m_downgradeReason.clear();
    m_host = host;
    m_legacyPort = legacyPort;
    m_framedPort = framedPort;
    if (preferred == Transport::Framed && framedPort != 0)
        startAttempt(Transport::Framed, framedPort, m_tlsEnabled && QSslSocket::supportsSsl());
    else
        startAttempt(Transport::Legacy, legacyPort);
}

void ClientSocket::startAttempt(Transport transport, quint16 port, bool tls)
{
    m_transport = transport;
    m_tls = tls;
    m_tcpConnected = false;
    m_reader = FrameReader(FrameReader::Start::Frames);
    QSslSocket *ssl = tls ? new QSslSocket(this) : nullptr;
    m_socket = ssl ? ssl : new QTcpSocket(this);
    m_queue = new SendQueue(m_socket,
                            transport == Transport::Framed ? SendQueue::Mode::Framed
                                                           : SendQueue::Mode::Paced,
                            m_socket);
    m_queue->setMaxQueuedBytes(m_maxQueued);
    if (transport == Transport::Legacy)
        m_queue->setMinSpacingMs(LegacyRequestSpacingMs);

    connect(m_socket, &QTcpSocket::connected, this, &ClientSocket::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &ClientSocket::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &ClientSocket::onSocketDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &ClientSocket::onError);
    connect(m_queue, &SendQueue::overflowed, this, &ClientSocket::onOverflow);

    if (transport == Transport::Framed)
        m_answerTimer.start(FramedAnswerTimeoutMs);
    if (ssl) {
        QSslConfiguration config = ssl->sslConfiguration();
        config.setProtocol(QSsl::TlsV1_2OrLater);
        ssl->setSslConfiguration(config);
        connect(ssl, &QSslSocket::encrypted, this, &ClientSocket::onEncrypted);
        connect(ssl, &QSslSocket::sslErrors, this, &ClientSocket::onSslErrors);
        ssl->connectToHostEncrypted(m_host, port);
        return;
    }
    m_socket->connectToHost(m_host, port);
}

bool ClientSocket::isEncrypted() const
{
    const auto *ssl = qobject_cast<const QSslSocket *>(m_socket);
    return m_connected && ssl && ssl->isEncrypted();
}

QSslCertificate ClientSocket::peerCertificate() const
{
    const auto *ssl = qobject_cast<const QSslSocket *>(m_socket);
    return isEncrypted() ? ssl->peerCertificate() : QSslCertificate();
}

QString ClientSocket::tlsSummary() const
{
    if (!isEncrypted())
        return QString();
    const auto *ssl = qobject_cast<const QSslSocket *>(m_socket);
    QString version;
    switch (ssl->sessionProtocol()) {
    case QSsl::TlsV1_3: version = QStringLiteral("TLS 1.3"); break;
    case QSsl::TlsV1_2: version = QStringLiteral("TLS 1.2"); break;
    default: version = QStringLiteral("TLS"); break;
    }
    return version + QStringLiteral(", ") + ssl->sessionCipher().name();
}

// The handshake is done: the greeting goes inside TLS.
void ClientSocket::onEncrypted()
{
    const SocketGraveyard::Scope scope(m_graveyard);
    if (m_socket)
        m_socket->write(framing::unicodeHello().toByteArray());
}

void ClientSocket::onSslErrors(const QList<QSslError> &errors)
{
    Q_UNUSED(errors);
    const SocketGraveyard::Scope scope(m_graveyard);
    auto *ssl = qobject_cast<QSslSocket *>(m_socket);
    if (!ssl)
        return;
    const QString shown = fingerprint::of(ssl->peerCertificate());
    if (!shown.isEmpty() && shown == m_trustedFingerprint) {
        ssl->ignoreSslErrors();
        return;
    }
    // Never a fallback: whoever shows a certificate nobody trusts must not
    // get the chat in clear either.
    const QString trusted = m_trustedFingerprint;
    const QString reason = trusted.isEmpty()
                               ? QStringLiteral("the server's certificate is not trusted yet (%1)").arg(shown)
                               : QStringLiteral("the server's certificate has changed (now %1)").arg(shown);
    dropSocket();
    m_lastError = reason;
    Q_EMIT certificateRejected(shown, trusted);
    Q_EMIT error(reason);
}

// The attempt is over without a connection, for `reason`.
void ClientSocket::endAttempt(const QString &reason)
{
    dropSocket();
    m_lastError = reason;
    Q_EMIT error(reason);
}

bool ClientSocket::isConnected() const
{
    return m_connected;
}

bool ClientSocket::isConnecting() const
{
    return m_socket && !m_connected;
}

bool ClientSocket::isProbing() const
{
    return m_socket && !m_connected && m_transport == Transport::Framed;
}

void ClientSocket::send(const QByteArray &message, int gapMs)
{
    if (!m_connected || !m_queue)
        return;
    m_queue->enqueue(isUnicode() ? message : toLegacy(message), gapMs);
}

void ClientSocket::close()
{
    if (!m_socket)
        return;
    if (!m_connected) {
        dropSocket();
        return;
    }

    // The socket leaves our hands: it finishes writing in the background and
    // deletes itself, while nothing of it reaches our handlers any more.
    QTcpSocket *socket = m_socket;
    SendQueue *queue = m_queue;
    socket->disconnect(this);
    queue->disconnect(this);
    m_socket = nullptr;
    m_queue = nullptr;
    m_connected = false;

    queue->flushNow();
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { bury(socket); });
    QTimer::singleShot(LingerMs, socket, [this, socket] {
        socket->abort();
        bury(socket);
    });
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        bury(socket);

    Q_EMIT disconnected();
}

void ClientSocket::setMaxQueuedBytes(qint64 bytes)
{
    m_maxQueued = bytes;
    if (m_queue)
        m_queue->setMaxQueuedBytes(bytes);
}

QString ClientSocket::localHostName()
{
    return QHostInfo::localHostName();
}

void ClientSocket::onConnected()
{
    const SocketGraveyard::Scope scope(m_graveyard);
    // Several short messages go out back to back; each must leave at once.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_tcpConnected = true;
    if (m_transport == Transport::Framed) {
        // Settled only by the server's first frame; in TLS the greeting
        // waits for the handshake.
        if (!m_tls)
            m_socket->write(framing::unicodeHello().toByteArray());
        return;
    }
    if (m_probingClear) {
        refuseDowngrade();
        return;
    }
    m_connected = true;
    Q_EMIT connected();
}

// A connection in clear would have been made where TLS was not: that is for
// the user to allow. The attempt ends here, before a byte was sent.
void ClientSocket::refuseDowngrade()
{
    const QString reason = std::exchange(m_downgradeReason, QString());
    m_probingClear = false;
    dropSocket();
    m_lastError = reason;
    Q_EMIT downgradeRefused(reason);
    Q_EMIT error(reason);
}

void ClientSocket::onReadyRead()
{
    const SocketGraveyard::Scope scope(m_graveyard);
    const QPointer<QTcpSocket> socket = m_socket;
    // Bytes that arrive while a handler runs a nested event loop raise no
    // new readyRead; they are taken as the next read when it returns.
    while (socket && socket == m_socket && socket->bytesAvailable() > 0) {
        if (m_transport == Transport::Framed) {
            const QByteArray bytes = socket->readAll();
            if (bytes.isEmpty())
                return;
            readFramed(bytes);
            continue;
        }
        if (!m_connected)
            return;
        const QByteArray message = socket->readAll();
        if (message.isEmpty())
            return;
        Q_EMIT read(fromLegacy(message));
    }
}

void ClientSocket::readFramed(const QByteArray &bytes)
{
    const QPointer<QTcpSocket> socket = m_socket;
    QList<QByteArray> messages;
    const bool intact = m_reader.feed(bytes, &messages);
    if (!m_connected) {
        if (!intact) {
            fallBack(QStringLiteral("the answer is not a frame"));
            return;
        }
        if (messages.isEmpty())
            return;
        if (m_probingClear) {
            refuseDowngrade();
            return;
        }
        m_answerTimer.stop();
        m_connected = true;
        Q_EMIT connected();
    }
    for (const QByteArray &message : std::as_const(messages)) {
        // A handler may have closed the connection or started another.
        if (!socket || socket != m_socket || !m_connected)
            return;
        Q_EMIT read(message);
    }
    if (!intact && socket && socket == m_socket && m_connected)
        breakConnection(QStringLiteral("The server sent a broken frame (%1); the connection was "
                                       "closed")
                            .arg(m_reader.errorText()));
}

void ClientSocket::onSocketDisconnected()
{
    const SocketGraveyard::Scope scope(m_graveyard);
    if (!m_socket)
        return;
    if (isProbing()) {
        fallBack(QStringLiteral("closed without a frame"));
        return;
    }
    const bool wasConnected = m_connected;
    dropSocket();
    if (wasConnected)
        Q_EMIT disconnected();
}

void ClientSocket::onError(QAbstractSocket::SocketError socketError)
{
    const SocketGraveyard::Scope scope(m_graveyard);
    if (!m_socket)
        return;
    if (isProbing() && socketError != QAbstractSocket::HostNotFoundError) {
        fallBack(socketError == QAbstractSocket::RemoteHostClosedError
                     ? QStringLiteral("closed without a frame")
                     : m_socket->errorString());
        return;
    }
    // The server closing its end is the ordinary way for a connection to
    // end, not a failure; the disconnect that follows reports it.
    if (m_connected && socketError == QAbstractSocket::RemoteHostClosedError)
        return;
    m_lastError = m_socket->errorString();
    if (m_probingClear && !m_connected) {
        // Nothing answers in clear either: the server is away, not blocked.
        m_probingClear = false;
        m_lastError = std::exchange(m_downgradeReason, QString());
    }
    const QString reason = m_lastError;
    if (!m_connected) {
        // The attempt failed; it never connected, so no disconnected().
        dropSocket();
        Q_EMIT error(reason);
        return;
    }
    Q_EMIT error(reason);
    // An open connection that broke is closed, if the system has not done so;
    // its disconnect then follows from the event loop.
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        const QPointer<QTcpSocket> socket = m_socket;
        QMetaObject::invokeMethod(
            this,
            [this, socket] {
                if (socket && socket == m_socket && m_connected) {
                    dropSocket();
                    Q_EMIT disconnected();
                }
            },
            Qt::QueuedConnection);
    }
}

void ClientSocket::onOverflow()
{
    // Closed from the event loop, never inside the send that overflowed.
    const QPointer<QTcpSocket> socket = m_socket;
    QMetaObject::invokeMethod(
        this,
        [this, socket] {
            if (!socket || socket != m_socket || !m_connected)
                return;
            breakConnection(QStringLiteral("The server does not take what is sent to it; "
                                           "the connection was closed"));
        },
        Qt::QueuedConnection);
}

// The framed attempt is given up: the legacy attempt starts before the
// signal, so that a handler that closes or reconnects acts on it.
void ClientSocket::fallBack(const QString &why)
{
    if (m_tls && m_requireTls) {
        // This server has spoken TLS before: speaking in clear now is the
        // user's decision, not ours. Whether there is a decision to make at
        // all the next steps tell: they run as a fallback would, but the
        // first that would connect ends the attempt instead.
        m_downgradeReason = QStringLiteral("Framed port %1: no TLS (%2)").arg(m_framedPort).arg(why);
        m_probingClear = true;
    }
    // A port that answered but not in TLS may be a server without it: the
    // same port in clear comes next. One that did not answer at all goes
    // straight to the legacy port.
    const bool plainFramedNext = m_tls && m_tcpConnected;
    dropSocket();
    if (m_probingClear) {
        if (plainFramedNext)
            startAttempt(Transport::Framed, m_framedPort, false);
        else
            startAttempt(Transport::Legacy, m_legacyPort);
        return;
    }
    QString reason;
    if (plainFramedNext) {
        startAttempt(Transport::Framed, m_framedPort, false);
        reason = QStringLiteral("Framed port %1: no TLS (%2); trying it without encryption")
                     .arg(m_framedPort)
                     .arg(why);
    } else {
        startAttempt(Transport::Legacy, m_legacyPort);
        reason = QStringLiteral("Framed port %1: %2; trying legacy port %3")
                     .arg(m_framedPort)
                     .arg(why)
                     .arg(m_legacyPort);
    }
    Q_EMIT fellBack(reason);
}

// An open connection ends on our side, reported as a failure.
void ClientSocket::breakConnection(const QString &reason)
{
    m_lastError = reason;
    const QPointer<QTcpSocket> socket = m_socket;
    Q_EMIT error(reason);
    if (socket && socket == m_socket && m_connected) {
        dropSocket();
        Q_EMIT disconnected();
    }
}

void ClientSocket::dropSocket()
{
    m_answerTimer.stop();
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    m_queue = nullptr;
    m_connected = false;
    socket->disconnect(this);
    socket->abort();
    bury(socket);
}

// Never deleted at once: this may run inside one of the socket's own signals.
void ClientSocket::bury(QTcpSocket *socket)
{
    socket->disconnect(this);
    m_graveyard.bury(socket);
}

} // namespace chat
