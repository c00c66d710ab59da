// The framed port of a server with a TLS identity, over a real loopback
// connection: the first byte decides between the plain greeting and a TLS
// hello, and a TLS connection goes into the handshake.
//
// The first input byte sets the server up (bit 0: encryption required); the
// rest is what one client writes to a fresh connection before it goes away.
// Checked after each input:
//   - a connection whose first byte is a TLS hello never hands a message to
//     the server: random bytes cannot finish a handshake, so nothing may
//     slip past it in clear;
//   - with encryption required no message is handed over at all;
//   - whatever was written, the server lets the connection go once the client
//     has (no entry left behind), and the next connection is served.

#include "fuzzsupport.h"
#include "serversocket.h"
#include "testpki.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <cstddef>
#include <cstdint>

namespace {

struct Port
{
    chat::ServerSocket server;
    int reads = 0;
};

Port *port = nullptr;

// Runs the event loop until `done` or `ms` have passed; the result of `done`.
template <typename Done>
bool spin(int ms, Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::initQt();
    port = new Port;
    const testpki::Pair identity = testpki::make("127.0.0.1");
    port->server.setTlsIdentity(identity.certificate, identity.key);
    if (!port->server.listenFramed(0))
        fuzz::fail(__FILE__, __LINE__, "listening", "no framed port on loopback");
    QObject::connect(&port->server, &chat::ServerSocket::clientRead, [](int, const QByteArray &) { ++port->reads; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool required = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    chat::ServerSocket &server = port->server;
    server.setRequireEncryption(required);
    port->reads = 0;

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.framedPort());
    if (!spin(2000, [&] { return client.state() == QAbstractSocket::ConnectedState && server.count() == 1; }))
        fuzz::fail(__FILE__, __LINE__, "a fresh connection is served", QByteArray::number(server.count()));
    client.write(bytes);
    // Long enough for the server to read what came and to answer it (a
    // handshake's first flight, a rejection); the stall timer is far off.
    spin(5, [] { return false; });
    client.abort();
    if (!spin(2000, [&] { return server.count() == 0; }))
        fuzz::fail(__FILE__, __LINE__, "the connection is let go", fuzz::shown(bytes));

    const bool tlsHello = !bytes.isEmpty() && bytes.at(0) == 0x16;
    if (tlsHello && port->reads > 0)
        fuzz::fail(__FILE__, __LINE__, "nothing passes a TLS hello in clear", fuzz::shown(bytes));
    if (required && port->reads > 0)
        fuzz::fail(__FILE__, __LINE__, "nothing passes in clear when encryption is required", fuzz::shown(bytes));
    return 0;
}
