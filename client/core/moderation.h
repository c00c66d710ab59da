#pragma once

#include "corecontext.h"
#include "moderatorlogins.h"

#include <QByteArray>

namespace client {

class Roster;

// Moderation on the client side: the moderator dialogs (kick and topic,
// password, the moderators' own), "/moderator", the moderator items of the
// menu and the toolbar, and the notices of moderation (12 to 17, 25 to 27,
// 29 to 31), with the framed transport's moderator logins.
//
// The dialogs pass the texts of their fields as wire text. A status is the
// "Status" radio group's item (0 "Known", 1 "Unknown", 2 "Totally Unknown")
// or -1 while none is selected; `unknown` is an "Unknown" check box. Without
// either the moderator acts under the own position.
class Moderation
{
public:
    Moderation(CoreContext &core, Roster &roster, ConnectionLife &life);

    // Become moderator with the typed password; closes the password dialog.
    void loginAsModerator(const QByteArray &password);
    // Kick from the kick and topic dialog, under the own position.
    void kick(const QByteArray &nick, const QByteArray &reason);
    // Kick from the moderators' dialog, named as `status` says.
    void kick(const QByteArray &nick, const QByteArray &reason, int status);
    void setTopic(const QByteArray &topic, bool unknown);
    void makeModerator(const QByteArray &nick, bool unknown);
    void freeze(const QByteArray &nick, int status);
    // Own chat lines carry `nick` as speaker; nothing else changes. An empty
    // ghost nick means the own registered nick again.
    void setGhostNick(const QByteArray &nick);
    // "/moderator": the password dialog, while the moderator mode is on.
    // False, with a red line, while it is off.
    bool openLoginDialog();

    // The connection's life: a connection opened (`framed` when it speaks
    // the framed transport; before the connected look, on which the menu
    // depends), the commands took the connected look or lost it, and the
    // Register went out (a moderator logs in again on the framed transport).
    void newSession(bool framed) { m_logins.newSession(framed); }
    bool framedSession() const { return m_logins.framedSession(); }
    void onConnectedLook(bool connected);
    void resume();

    // Notices.
    void onKicked(const QByteArray &message);
    void onModeratorOn(const QByteArray &message);
    void onMadeModerator(const QByteArray &message);
    void onTopicSet(const QByteArray &message);
    void onFrozen(const QByteArray &message);
    void onModeratorOff(const QByteArray &message);
    void onModeratorGranted(const QByteArray &message);
    void onModeratorRefused(const QByteArray &message);
    void onNotModerator(const QByteArray &message);
    // The framed transport's own moderation news: the room's topic for a
    // newcomer, a user removed by a kick or freeze, a kick or freeze of
    // this moderator's relayed.
    void onCurrentTopic(const QByteArray &message);
    void onUserRemoved(const QByteArray &message);
    void onModerationRelayed(const QByteArray &message);

private:
    void setModeratorItems(bool on);
    // The kick and topic dialog's menu item: on the legacy port every
    // connected user has it; on the framed transport, where the server
    // refuses the others' kicks and topics, only a moderator.
    void updateModeratorMenu();
    // The moderator password on a connection that is not encrypted; a
    // warning, default no. True when the answer is to send it.
    bool confirmPasswordInClear();

    CoreContext &m_core;
    Roster &m_roster;
    ConnectionLife &m_life;
    // The framed transport's moderator logins: those awaiting an answer, the
    // granted password, whether the last connection was framed.
    ModeratorLogins m_logins;
    // The commands have the connected look.
    bool m_connectedLook = false;
};

} // namespace client
