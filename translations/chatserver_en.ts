<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ServerIdentity</name>
    <message>
        <source>cannot write %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>cannot set the permissions of %1</source>
        <translation>cannot set the permissions of %1</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 holds no PEM certificate</source>
        <translation>%1 holds no PEM certificate</translation>
    </message>
    <message>
        <source>%1 holds no PEM private key without a passphrase</source>
        <translation>%1 holds no PEM private key without a passphrase</translation>
    </message>
    <message>
        <source>the key in %1 does not belong to the certificate in %2</source>
        <translation>the key in %1 does not belong to the certificate in %2</translation>
    </message>
    <message>
        <source>the key in %1 is of a kind the server cannot use (RSA, ECDSA or DSA)</source>
        <translation>the key in %1 is of a kind the server cannot use (RSA, ECDSA or DSA)</translation>
    </message>
    <message>
        <source>cannot read the key in %1</source>
        <translation>cannot read the key in %1</translation>
    </message>
    <message>
        <source>the TLS library cannot use the certificate in %1 with the key in %2</source>
        <translation>the TLS library cannot use the certificate in %1 with the key in %2</translation>
    </message>
    <message>
        <source>cannot make the data folder %1</source>
        <translation>cannot make the data folder %1</translation>
    </message>
    <message>
        <source>cannot lock %1 to make the server&apos;s certificate</source>
        <translation>cannot lock %1 to make the server&apos;s certificate</translation>
    </message>
    <message>
        <source>cannot make the server&apos;s key and certificate</source>
        <translation>cannot make the server&apos;s key and certificate</translation>
    </message>
</context>
<context>
    <name>ServerMain</name>
    <message>
        <source>cannot listen: %1</source>
        <translation>cannot listen: %1</translation>
    </message>
    <message>
        <source>cannot watch SIGINT and SIGTERM</source>
        <translation>cannot watch SIGINT and SIGTERM</translation>
    </message>
    <message>
        <source>no history: %1</source>
        <translation>no history: %1</translation>
    </message>
    <message>
        <source>history in %1</source>
        <translation>history in %1</translation>
    </message>
    <message>
        <source>TLS is not available (no TLS backend of Qt with OpenSSL found)</source>
        <translation>TLS is not available (no TLS backend of Qt with OpenSSL found)</translation>
    </message>
    <message>
        <source>the setting FramedModeratorPassword gives the password again at the next start</source>
        <translation>the setting FramedModeratorPassword gives the password again at the next start</translation>
    </message>
    <message>
        <source>%1: the new password holds until the server stops</source>
        <translation>%1: the new password holds until the server stops</translation>
    </message>
    <message>
        <source>the moderator password in %1 must differ from InitialModeratorPassword, which every legacy client is sent</source>
        <translation>the moderator password in %1 must differ from InitialModeratorPassword, which every legacy client is sent</translation>
    </message>
</context>
<context>
    <name>ServerSettings</name>
    <message>
        <source>setting %1 must be a whole number from %2 to %3</source>
        <translation>setting %1 must be a whole number from %2 to %3</translation>
    </message>
    <message>
        <source>cannot read configuration file %1</source>
        <translation>cannot read configuration file %1</translation>
    </message>
    <message>
        <source>configuration file %1 is not a valid INI file</source>
        <translation>configuration file %1 is not a valid INI file</translation>
    </message>
    <message>
        <source>setting %1 must be true or false</source>
        <translation>setting %1 must be true or false</translation>
    </message>
    <message>
        <source>settings Certificate and Key go together: give both or neither</source>
        <translation>settings Certificate and Key go together: give both or neither</translation>
    </message>
    <message>
        <source>setting %1 must be 1 to %2 characters without control characters</source>
        <translation>setting %1 must be 1 to %2 characters without control characters</translation>
    </message>
    <message>
        <source>setting %1 must differ from the legacy moderator password, which every legacy client is sent</source>
        <translation>setting %1 must differ from the legacy moderator password, which every legacy client is sent</translation>
    </message>
</context>
<context>
    <name>ServerTexts</name>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>User Nick</source>
        <translation>Nickname</translation>
    </message>
    <message>
        <source>User Local Host</source>
        <translation>Local host</translation>
    </message>
    <message>
        <source>Active Connection</source>
        <translation>Active connections:</translation>
    </message>
    <message>
        <source>0 </source>
        <translation>0</translation>
    </message>
    <message>
        <source>&amp;Activate</source>
        <translation>&amp;Activate</translation>
    </message>
    <message>
        <source>&amp;Deactivate</source>
        <translation>&amp;Deactivate</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Moderator Password</translation>
    </message>
    <message>
        <source>Set Password For Moderator</source>
        <translation>Set the moderator password</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Old password</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>Re-enter New Password</source>
        <translation>Repeat the new password</translation>
    </message>
    <message>
        <source>Button1</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Button2</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Password Salah</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source> Password missmatch</source>
        <translation>The new passwords do not match</translation>
    </message>
    <message>
        <source>Form3</source>
        <translation>Moderator Mode</translation>
    </message>
    <message>
        <source>Set Moderator Mode </source>
        <translation>Set moderator mode:</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Connection refused: all %1 places are taken</source>
        <translation>Connection refused: all %1 places are taken</translation>
    </message>
    <message>
        <source>Request from position %1 dropped: %2</source>
        <translation>Request from position %1 dropped: %2</translation>
    </message>
    <message>
        <source> (1 more error)</source>
        <translation> (1 more error)</translation>
    </message>
    <message>
        <source> (%1 more errors)</source>
        <translation> (%1 more errors)</translation>
    </message>
    <message numerus="yes">
        <source>%n  Connection(S)</source>
        <translation>
            <numerusform>%n connection</numerusform>
            <numerusform>%n connections</numerusform>
        </translation>
    </message>
    <message>
        <source>Moderator</source>
        <translation>Moderator</translation>
    </message>
    <message>
        <source>Transport</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Clear &amp;History</source>
        <translation>Clear &amp;History</translation>
    </message>
    <message>
        <source>Forget every line of the room&apos;s history? Clients that join later see none of it.</source>
        <translation>Forget every line of the room&apos;s history? Clients that join later see none of it.</translation>
    </message>
    <message>
        <source>The legacy and the framed moderator passwords must differ: every legacy client is sent the legacy one</source>
        <translation>The legacy and the framed moderator passwords must differ: every legacy client is sent the legacy one</translation>
    </message>
    <message>
        <source>A moderator password has 1 to 255 characters and no control characters</source>
        <translation>A moderator password has 1 to 255 characters and no control characters</translation>
    </message>
</context>
<context>
    <name>server::ModeratorSecret</name>
    <message>
        <source>cannot write %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>cannot make the data folder %1</source>
        <translation>cannot make the data folder %1</translation>
    </message>
    <message>
        <source>cannot lock %1 to make the moderator password</source>
        <translation>cannot lock %1 to make the moderator password</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 holds no usable moderator password (1 to %2 characters, no control characters): correct it, or remove it to have a new one made</source>
        <translation>%1 holds no usable moderator password (1 to %2 characters, no control characters): correct it, or remove it to have a new one made</translation>
    </message>
</context>
<context>
    <name>server::RoomAnnouncer</name>
    <message>
        <source>no system bus (%1)</source>
        <translation>no system bus (%1)</translation>
    </message>
    <message>
        <source>avahi-daemon gave no entry group</source>
        <translation>avahi-daemon gave no entry group</translation>
    </message>
    <message>
        <source>announced through avahi-daemon as %1</source>
        <translation>announced through avahi-daemon as %1</translation>
    </message>
    <message>
        <source>avahi-daemon proposed no other name for %1</source>
        <translation>avahi-daemon proposed no other name for %1</translation>
    </message>
    <message>
        <source>the name %1 is taken on the LAN; trying %2</source>
        <translation>the name %1 is taken on the LAN; trying %2</translation>
    </message>
    <message>
        <source>not announced through avahi-daemon: %1</source>
        <translation>not announced through avahi-daemon: %1</translation>
    </message>
    <message>
        <source>avahi-daemon is not running</source>
        <translation>avahi-daemon is not running</translation>
    </message>
</context>
<context>
    <name>server::ServerConsole</name>
    <message>
        <source>already listening on port %1</source>
        <translation>already listening on port %1</translation>
    </message>
    <message>
        <source>users: %1 registered, %2 connections</source>
        <translation>users: %1 registered, %2 connections</translation>
    </message>
    <message>
        <source>error: %1</source>
        <translation>error: %1</translation>
    </message>
    <message>
        <source>%1 log lines dropped: output was not read</source>
        <translation>%1 log lines dropped: output was not read</translation>
    </message>
    <message>
        <source>%1	%2	%3	%4	moderator: %5	%6</source>
        <translation>%1	%2	%3	%4	moderator: %5	%6</translation>
    </message>
    <message>
        <source>usage: users | mode on | mode off | password [legacy|framed] OLD NEW REPEAT | history clear | activate | deactivate | quit</source>
        <translation>usage: users | mode on | mode off | password [legacy|framed] OLD NEW REPEAT | history clear | activate | deactivate | quit</translation>
    </message>
    <message>
        <source>moderator password of the framed transport (shown this once, kept in %1): %2</source>
        <translation>moderator password of the framed transport (shown this once, kept in %1): %2</translation>
    </message>
    <message>
        <source>a moderator password of the framed transport was made and kept in %1, readable by the server&apos;s user only; this log does not show it</source>
        <translation>a moderator password of the framed transport was made and kept in %1, readable by the server&apos;s user only; this log does not show it</translation>
    </message>
</context>
<context>
    <name>server::ServerCore</name>
    <message>
        <source>position %1</source>
        <translation>position %1</translation>
    </message>
    <message>
        <source>connection opened at position %1; connections: %2</source>
        <translation>connection opened at position %1; connections: %2</translation>
    </message>
    <message>
        <source>closed</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>second Register from %1 ignored</source>
        <translation>second Register from %1 ignored</translation>
    </message>
    <message>
        <source>registered at position %1: nick %2, name %3, host %4</source>
        <translation>registered at position %1: nick %2, name %3, host %4</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>quit</translation>
    </message>
    <message>
        <source>position %1 %2; connections: %3</source>
        <translation>position %1 %2; connections: %3</translation>
    </message>
    <message>
        <source>position %1 is now known as %2</source>
        <translation>position %1 is now known as %2</translation>
    </message>
    <message>
        <source>position %1 may not be known as %2: the nick is in use</source>
        <translation>position %1 may not be known as %2: the nick is in use</translation>
    </message>
    <message>
        <source>closing the connection at %1: %2</source>
        <translation>closing the connection at %1: %2</translation>
    </message>
    <message>
        <source>registration time-out: no Register within %1 ms</source>
        <translation>registration time-out: no Register within %1 ms</translation>
    </message>
    <message>
        <source>registration grace: it held up a Register behind it for %1 ms</source>
        <translation>registration grace: it held up a Register behind it for %1 ms</translation>
    </message>
    <message>
        <source>deactivated</source>
        <translation>deactivated</translation>
    </message>
    <message>
        <source>moderator password changed</source>
        <translation>moderator password changed</translation>
    </message>
    <message>
        <source>moderator mode on</source>
        <translation>moderator mode on</translation>
    </message>
    <message>
        <source>moderator mode off</source>
        <translation>moderator mode off</translation>
    </message>
    <message>
        <source>request %1</source>
        <translation>request %1</translation>
    </message>
    <message>
        <source>position %1 (%2)</source>
        <translation>position %1 (%2)</translation>
    </message>
    <message>
        <source>%1 made moderator by %2</source>
        <translation>%1 made moderator by %2</translation>
    </message>
    <message>
        <source>moderator login refused: moderator mode is off</source>
        <translation>moderator login refused: moderator mode is off</translation>
    </message>
    <message>
        <source>moderator login refused: wrong password</source>
        <translation>moderator login refused: wrong password</translation>
    </message>
    <message>
        <source>%1: %2 wrong moderator passwords; its logins are refused for %3 s</source>
        <translation>%1: %2 wrong moderator passwords; its logins are refused for %3 s</translation>
    </message>
    <message>
        <source>%1 logged in as moderator</source>
        <translation>%1 logged in as moderator</translation>
    </message>
    <message>
        <source>%1 refused: not a moderator</source>
        <translation>%1 refused: not a moderator</translation>
    </message>
    <message>
        <source> (%1 more refusals since the last line)</source>
        <translation> (%1 more refusals since the last line)</translation>
    </message>
    <message>
        <source>history is off; nothing to clear</source>
        <translation>history is off; nothing to clear</translation>
    </message>
    <message>
        <source>history cleared</source>
        <translation>history cleared</translation>
    </message>
    <message>
        <source>%1 from a legacy connection to a framed member dropped</source>
        <translation>%1 from a legacy connection to a framed member dropped</translation>
    </message>
    <message>
        <source>framed moderator password changed</source>
        <translation>framed moderator password changed</translation>
    </message>
    <message>
        <source>moderator login refused: empty, too long or holding control characters</source>
        <translation>moderator login refused: empty, too long or holding control characters</translation>
    </message>
</context>
<context>
    <name>server::ServerSocketLink</name>
    <message>
        <source>position %1 (%2) closed: %3</source>
        <translation>position %1 (%2) closed: %3</translation>
    </message>
    <message>
        <source>connection from %1 refused: %2</source>
        <translation>connection from %1 refused: %2</translation>
    </message>
    <message>
        <source>Chat on %1</source>
        <translation>Chat on %1</translation>
    </message>
    <message>
        <source>not announced on UDP port %1: %2</source>
        <translation>not announced on UDP port %1: %2</translation>
    </message>
</context>
<context>
    <name>server::ServerWindow</name>
    <message>
        <source>Certificate fingerprint:</source>
        <translation>Certificate fingerprint:</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Copy the fingerprint, for the users to compare with what their client shows</source>
        <translation>Copy the fingerprint, for the users to compare with what their client shows</translation>
    </message>
    <message>
        <source>Moderators on the framed transport log in with this password:

%1

It is kept in %2, readable by the server&apos;s user only, and shown this once. The legacy port&apos;s password is another, which every legacy client is sent.</source>
        <translation>Moderators on the framed transport log in with this password:

%1

It is kept in %2, readable by the server&apos;s user only, and shown this once. The legacy port&apos;s password is another, which every legacy client is sent.</translation>
    </message>
</context>
<context>
    <name>server::SqliteHistory</name>
    <message>
        <source>cannot create the data folder %1</source>
        <translation>cannot create the data folder %1</translation>
    </message>
    <message>
        <source>another chatserver (process %1) already uses the data folder %2</source>
        <translation>another chatserver (process %1) already uses the data folder %2</translation>
    </message>
    <message>
        <source>another chatserver already uses the data folder %1</source>
        <translation>another chatserver already uses the data folder %1</translation>
    </message>
    <message>
        <source>cannot write the lock file in the data folder %1</source>
        <translation>cannot write the lock file in the data folder %1</translation>
    </message>
    <message>
        <source>cannot open the history %1: %2</source>
        <translation>cannot open the history %1: %2</translation>
    </message>
    <message>
        <source>history file %1 is damaged (%2); moved aside to %3, a new one is started</source>
        <translation>history file %1 is damaged (%2); moved aside to %3, a new one is started</translation>
    </message>
    <message>
        <source>history file %1 is damaged (%2) and cannot be moved aside</source>
        <translation>history file %1 is damaged (%2) and cannot be moved aside</translation>
    </message>
    <message>
        <source>history resumed; %1 lines of the pause could not be kept</source>
        <translation>history resumed; %1 lines of the pause could not be kept</translation>
    </message>
    <message>
        <source>history resumed</source>
        <translation>history resumed</translation>
    </message>
    <message>
        <source>history paused: cannot write %1 (%2); the chat goes on, the history resumes by itself</source>
        <translation>history paused: cannot write %1 (%2); the chat goes on, the history resumes by itself</translation>
    </message>
    <message>
        <source>history could not be cleared: %1</source>
        <translation>history could not be cleared: %1</translation>
    </message>
</context>
<context>
    <name>server::TopicFile</name>
    <message>
        <source>cannot read the topic file %1: %2</source>
        <translation>cannot read the topic file %1: %2</translation>
    </message>
    <message>
        <source>the topic file %1 is too large; starting without a topic</source>
        <translation>the topic file %1 is too large; starting without a topic</translation>
    </message>
    <message>
        <source>the topic file %1 is damaged; starting without a topic</source>
        <translation>the topic file %1 is damaged; starting without a topic</translation>
    </message>
    <message>
        <source>cannot create the data folder %1</source>
        <translation>cannot create the data folder %1</translation>
    </message>
    <message>
        <source>cannot write the topic file %1: %2</source>
        <translation>cannot write the topic file %1: %2</translation>
    </message>
</context>
</TS>
