#pragma once

#include <QString>
#include <QtGlobal>

namespace client {

// Settings the program takes from its command line.
struct ClientOptions
{
    // The chat server's port.
    quint16 serverPort = 200;
    // The port on which this client receives files.
    quint16 transferPort = 6711;
    // The address announced for incoming files; empty: the first IPv4 address
    // of the machine's host name.
    QString transferAddress;
};

} // namespace client
