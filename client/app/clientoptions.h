#pragma once

#include "codes.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace client {

// Settings the program takes from its command line.
struct ClientOptions
{
    // The chat server's legacy port.
    quint16 serverPort = chat::DefaultServerPort;
    // The server's framed transport, tried first; 0: the port after
    // serverPort.
    quint16 framedPort = 0;
    // Go straight to the legacy port.
    bool legacyOnly = false;
    // Open the framed transport with TLS, its certificate trusted on first
    // use. The program does; sessions built by tests do when they say so.
    bool tls = false;
    // "SHA256:<hex>": the server certificate to trust without asking, on
    // any server; empty for none.
    QString trustFingerprint;
    // The port on which this client receives files (0: any free port).
    quint16 transferPort = chat::DefaultTransferPort;
    // The address announced for incoming files; empty: the first IPv4 address
    // of the machine's host name.
    QString transferAddress;
    // The registration dialog's name, nick and host fields at start; a field
    // not given starts empty.
    std::optional<QString> name;
    std::optional<QString> nick;
    std::optional<QString> host;
    // Press the registration dialog's OK as soon as the program runs.
    bool connectAtStart = false;
    // --server-port was given: it wins over a port remembered in the host.
    bool serverPortGiven = false;
    // Remember the registration fields, the window's place and size and its
    // settings between runs, in `settingsFile` (empty: the per-user
    // location). The program does; sessions built by tests do not.
    bool rememberSettings = false;
    QString settingsFile;
    // Look for rooms on the LAN while the connection dialog is shown. The
    // program does; sessions built by tests do when they say so, with
    // `discover` set, so that no test broadcasts.
    bool findRooms = false;
    // Where to look (--discover): "ADDRESS[:PORT]" items separated by
    // commas, the port by default the framed port; empty: the broadcast
    // address of every interface and 127.0.0.1.
    QString discover;
    // The language of the texts: "C" (as written in the program), "en", "id";
    // empty: the system's (chat::language::install), and English where the
    // system's language has no translation (UntranslatedLanguage).
    QString language;
};

// What a system language without a translation of its own (the C locale
// too) reads: English, never the source texts, which mix Indonesian in.
inline constexpr char UntranslatedLanguage[] = "en";

} // namespace client
