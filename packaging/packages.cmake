# Debian packages: `cpack -G DEB` in the build folder (or tools/package.sh)
# makes lanchat-client and lanchat-server from the install components of
# the same names, with their library dependencies read from the binaries.

set(CHAT_PACKAGE_MAINTAINER "LAN chat maintainers <lanchat@localhost>"
    CACHE STRING "Maintainer field of the Debian packages")

set(CPACK_PACKAGE_NAME lanchat)
set(CPACK_PACKAGE_VENDOR "LAN chat")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${CHAT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL client server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME lanchat-client)
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION net)
# The first line is the package's summary.
set(CPACK_DEBIAN_CLIENT_DESCRIPTION
"LAN chat client for a local network
The window of one participant of a LAN chat: public chat, private messages,
who-is, nick changes, moderation (kick, freeze, topic, make moderator), a
word game with a score, and files sent straight to another user. It talks
to a LAN chat server (package lanchat-server) over its framed transport, or
its legacy text protocol.")
# Emoji in colour: the chat view uses this font when it is there.
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME lanchat-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_DESCRIPTION
"LAN chat server for a local network
Relays the messages of a LAN chat: keeps the table of connected users and
passes every message on, on the legacy text protocol's port (200) and the
framed transport (201), and keeps the public room's recent history in
SQLite. Runs in a window for an operator, or without one; the package holds
a systemd service that runs it as an unprivileged dynamic user, reading
/etc/xdg/lanchat/chatserver.ini and keeping its history in /var/lib/lanchat.")
# The room's history is an SQLite file opened through Qt SQL's driver, a
# plugin that the binary does not name: shlibdeps cannot find it.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# The room is announced on the LAN (mDNS, DNS-SD) through avahi-daemon when it
# runs; without it the finder's UDP answer still finds the room.
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "avahi-daemon")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/debian/server/postinst
    ${CMAKE_CURRENT_LIST_DIR}/debian/server/prerm
    ${CMAKE_CURRENT_LIST_DIR}/debian/server/postrm
    ${CMAKE_CURRENT_LIST_DIR}/debian/server/conffiles)

include(CPack)
