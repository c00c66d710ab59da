<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ClientSession</name>
    <message>
        <source>%1
Certificate fingerprint:
%2</source>
        <translation>%1
Certificate fingerprint:
%2</translation>
    </message>
    <message>
        <source>The connection to the server is not encrypted: anyone on the network can read it</source>
        <translation>The connection to the server is not encrypted: anyone on the network can read it</translation>
    </message>
</context>
<context>
    <name>ClientTexts</name>
    <message>
        <source>Message %1 from the server dropped: %2</source>
        <translation>Message %1 from the server dropped: %2</translation>
    </message>
    <message>
        <source>Could not reach the server %1: the port after &quot;:&quot; must be a number from 1 to 65535</source>
        <translation>Could not reach the server %1: the port after &quot;:&quot; must be a number from 1 to 65535</translation>
    </message>
    <message>
        <source>Could not reach the server: no host name given</source>
        <translation>Could not reach the server: no host name was given</translation>
    </message>
    <message>
        <source>Could not reach the server %1: %2</source>
        <translation>Could not reach the server %1: %2</translation>
    </message>
    <message>
        <source>Zem Chatting</source>
        <translation>LAN Chat</translation>
    </message>
    <message>
        <source>Required field missing</source>
        <translation>Required field missing</translation>
    </message>
    <message>
        <source>Connected to</source>
        <translation>Connected to</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Disconnected from server</source>
        <translation>Disconnected from the server</translation>
    </message>
    <message>
        <source>Starts at %1</source>
        <translation>Started at %1</translation>
    </message>
    <message>
        <source>Ends at %1</source>
        <translation>Ended at %1</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 on %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is not a valid whole number</translation>
    </message>
    <message>
        <source>Name and nick can hold only Windows-1252 characters (Western European letters)</source>
        <translation>Name and nick can hold only Windows-1252 characters (Western European letters)</translation>
    </message>
    <message>
        <source>Connection to the server lost</source>
        <translation>Connection to the server lost</translation>
    </message>
    <message>
        <source>Your nick was taken; you are now %1</source>
        <translation>Your nick was taken; you are now %1</translation>
    </message>
    <message>
        <source>Not connected — the line was not sent</source>
        <translation>Not connected — the line was not sent</translation>
    </message>
    <message>
        <source>Not sent: the chat cannot carry %1 (Windows-1252 characters only)</source>
        <translation>Not sent: the chat cannot carry %1 (Windows-1252 characters only)</translation>
    </message>
    <message>
        <source>%1 has join the chatroom</source>
        <translation>%1 has joined the chat</translation>
    </message>
    <message>
        <source>Nama User : %1</source>
        <translation>Name: %1</translation>
    </message>
    <message>
        <source>Local Host : %1</source>
        <translation>Local host: %1</translation>
    </message>
    <message>
        <source>Private Message From %1</source>
        <translation>Private message from %1</translation>
    </message>
    <message>
        <source>&quot; %1 &quot;</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 has quit</source>
        <translation>%1 has left</translation>
    </message>
    <message>
        <source>%1 is now known as &quot; %2 &quot;</source>
        <translation>%1 is now known as &quot;%2&quot;</translation>
    </message>
    <message>
        <source>You have to put character ! after nickname</source>
        <translation>Put the character ! right after the nickname</translation>
    </message>
    <message>
        <source>Keyboard commands :</source>
        <translation>Keyboard commands:</translation>
    </message>
    <message>
        <source>/nick nick_baru (Change nick)</source>
        <translation>/nick new_nick (change your nickname)</translation>
    </message>
    <message>
        <source>/pm nick_dituju! pesan (Private message)</source>
        <translation>/pm nick! message (private message)</translation>
    </message>
    <message>
        <source>/whois nick (User Identity)</source>
        <translation>/whois nick (who is behind a nick)</translation>
    </message>
    <message>
        <source>/game (Activate Word Game)</source>
        <translation>/game (start a word game)</translation>
    </message>
    <message>
        <source>/moderator (Accesing password window)*</source>
        <translation>/moderator (open the moderator password window)*</translation>
    </message>
    <message>
        <source>/score (Check your score)</source>
        <translation>/score (show your score)</translation>
    </message>
    <message>
        <source>/q (Quit)</source>
        <translation>/q (quit)</translation>
    </message>
    <message>
        <source>/msg nick message (Private message)</source>
        <translation>/msg nick message (private message)</translation>
    </message>
    <message>
        <source>//text (Send a line that starts with /)</source>
        <translation>//text (send a line that starts with /)</translation>
    </message>
    <message>
        <source>Unknown command %1 — type /help</source>
        <translation>Unknown command %1 — type /help</translation>
    </message>
    <message>
        <source>A nick has 1 to 15 characters</source>
        <translation>A nick has 1 to 15 characters</translation>
    </message>
    <message>
        <source>Nick %1 is currently used</source>
        <translation>The nick %1 is already in use</translation>
    </message>
    <message>
        <source>Nick &quot; %1 &quot; is currently used</source>
        <translation>The nick &quot;%1&quot; is already in use</translation>
    </message>
    <message>
        <source>Nick %1 does not exist</source>
        <translation>The nick %1 does not exist</translation>
    </message>
    <message>
        <source>Nick  &quot;%1 &quot; does not exist</source>
        <translation>The nick &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>User %1 does not exist</source>
        <translation>The user %1 does not exist</translation>
    </message>
    <message>
        <source>User &quot;%1 &quot; does not exist</source>
        <translation>The user &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>Message Sent to %1</source>
        <translation>Message sent to %1</translation>
    </message>
    <message>
        <source>Save Chat </source>
        <translation>Save Chat</translation>
    </message>
    <message>
        <source>OK to overwrite %1</source>
        <translation>Overwrite %1?</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Cannot create the file %1</translation>
    </message>
    <message>
        <source>Password anda salah</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>Enter your status</source>
        <translation>Choose your status</translation>
    </message>
    <message>
        <source>User &quot;%1&quot; does not exist</source>
        <translation>The user &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>Nick &quot;%1&quot; does not exist</source>
        <translation>The nick &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>Tidak ada nick %1</source>
        <translation>There is no nick %1</translation>
    </message>
    <message>
        <source>You want to be kicked by %1</source>
        <translation>You are being kicked by %1</translation>
    </message>
    <message>
        <source>Anda di kick oleh %1</source>
        <translation>You were kicked by %1</translation>
    </message>
    <message>
        <source>You want to be frozen by %1</source>
        <translation>You are being frozen by %1</translation>
    </message>
    <message>
        <source>Anda di Frezze oleh %1</source>
        <translation>You were frozen by %1</translation>
    </message>
    <message>
        <source>You were set moderator by %1</source>
        <translation>%1 made you a moderator</translation>
    </message>
    <message>
        <source>Topic :%1</source>
        <translation>Topic: %1</translation>
    </message>
    <message>
        <source>Set by :%1</source>
        <translation>Set by: %1</translation>
    </message>
    <message>
        <source>You are now a moderator</source>
        <translation>You are now a moderator</translation>
    </message>
    <message>
        <source>Moderator mode is on: type /moderator to become a moderator</source>
        <translation>Moderator mode is on: type /moderator to become a moderator</translation>
    </message>
    <message>
        <source>Moderator mode is off</source>
        <translation>Moderator mode is off</translation>
    </message>
    <message>
        <source>Moderator mode is off: you are no longer a moderator</source>
        <translation>Moderator mode is off: you are no longer a moderator</translation>
    </message>
    <message>
        <source>Missing Field Required</source>
        <translation>Required field missing</translation>
    </message>
    <message>
        <source>Word Game Started</source>
        <translation>Word game started</translation>
    </message>
    <message>
        <source>Question : </source>
        <translation>Question:</translation>
    </message>
    <message>
        <source>Hint : %1</source>
        <translation>Hint: %1</translation>
    </message>
    <message>
        <source>by : %1</source>
        <translation>by: %1</translation>
    </message>
    <message>
        <source>Correct Answer : %1</source>
        <translation>Correct answer: %1</translation>
    </message>
    <message>
        <source>Winner : %1</source>
        <translation>Winner: %1</translation>
    </message>
    <message>
        <source>Sorry, another Word Game is in session,</source>
        <translation>Sorry, another word game is running;</translation>
    </message>
    <message>
        <source>please try again later...</source>
        <translation>please try again later.</translation>
    </message>
    <message>
        <source>Your Score : %1</source>
        <translation>Your score: %1</translation>
    </message>
    <message>
        <source>Please enter filename</source>
        <translation>Please enter a file name</translation>
    </message>
    <message>
        <source>User  &quot;%1 &quot; does not exist</source>
        <translation>The user &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>Waiting for user %1 to acknowledge</source>
        <translation>Waiting for %1 to accept</translation>
    </message>
    <message>
        <source>%1 wants to send you file %2</source>
        <translation>%1 wants to send you the file %2</translation>
    </message>
    <message>
        <source>Request acknowledge, sending file</source>
        <translation>Request accepted, sending the file</translation>
    </message>
    <message>
        <source>User %1 has declined your request</source>
        <translation>%1 has declined your request</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>Connection Failed</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>Files Sent</source>
        <translation>File sent</translation>
    </message>
    <message>
        <source>Save Fife As</source>
        <translation>Save File As</translation>
    </message>
    <message>
        <source>File Received</source>
        <translation>File received</translation>
    </message>
    <message>
        <source>File Received: %1</source>
        <translation>File received: %1</translation>
    </message>
    <message>
        <source>File %1 does not exist</source>
        <translation>The file %1 does not exist</translation>
    </message>
    <message>
        <source>%1 is a folder; choose a file</source>
        <translation>%1 is a folder; choose a file</translation>
    </message>
    <message>
        <source>File %1 cannot be read</source>
        <translation>The file %1 cannot be read</translation>
    </message>
    <message>
        <source>File %1 is larger than 2147483647 bytes and cannot be sent</source>
        <translation>The file %1 is larger than 2147483647 bytes and cannot be sent</translation>
    </message>
    <message>
        <source>The file sent to %1 was not saved by the receiver</source>
        <translation>The file sent to %1 was not saved by the receiver</translation>
    </message>
    <message>
        <source>%1 bytes  of %2 bytes  sent</source>
        <translation>%1 of %2 bytes sent</translation>
    </message>
    <message>
        <source>%1 accepted a file, but another file is still being sent. Offer it again when that transfer has ended.</source>
        <translation>%1 accepted a file, but another file is still being sent. Offer it again when that transfer has ended.</translation>
    </message>
    <message>
        <source>The file could not be sent: %1</source>
        <translation>The file could not be sent: %1</translation>
    </message>
    <message>
        <source>The file transfer ended early: %1</source>
        <translation>The file transfer ended early: %1</translation>
    </message>
    <message>
        <source>A file transfer to you failed and nothing was saved: %1</source>
        <translation>A file transfer to you failed and nothing was saved: %1</translation>
    </message>
    <message>
        <source>Files cannot be received: port %1 cannot be opened (%2)</source>
        <translation>Files cannot be received: port %1 cannot be opened (%2)</translation>
    </message>
    <message>
        <source>Too many mystery words: at most %1 words</source>
        <translation>Too many mystery words: at most %1 words</translation>
    </message>
    <message>
        <source>A mystery word is too long: at most %1 characters a word</source>
        <translation>A mystery word is too long: at most %1 characters a word</translation>
    </message>
    <message>
        <source>The mystery words are too long: at most %1 characters</source>
        <translation>The mystery words are too long: at most %1 characters</translation>
    </message>
    <message>
        <source>The mystery words may not contain the characters %1 and %2</source>
        <translation>The mystery words may not contain the characters %1 and %2</translation>
    </message>
    <message>
        <source>The mystery words are too long for the game: at most %1 characters</source>
        <translation>The mystery words are too long for the game: at most %1 characters</translation>
    </message>
    <message>
        <source>The sender name length is not a decimal number</source>
        <translation>The length of the sender name is not a decimal number</translation>
    </message>
    <message>
        <source>The file size is not a decimal number</source>
        <translation>The file size is not a decimal number</translation>
    </message>
    <message>
        <source>The file size is larger than 2147483647 bytes</source>
        <translation>The file size is larger than 2147483647 bytes</translation>
    </message>
    <message>
        <source>Only moderators can do that</source>
        <translation>Only moderators can do that</translation>
    </message>
    <message>
        <source>The file offered by %1 did not come within %2 seconds of accepting it; the offer is closed</source>
        <translation>The file offered by %1 did not come within %2 seconds of accepting it; the offer is closed</translation>
    </message>
    <message>
        <source>———————— new session ————————</source>
        <translation>———————— new session ————————</translation>
    </message>
    <message>
        <source>A nick cannot hold a space</source>
        <translation>A nick cannot hold a space</translation>
    </message>
    <message>
        <source>→ %1: %2</source>
        <translation>→ %1: %2</translation>
    </message>
    <message>
        <source>%1 was removed by %2: %3</source>
        <translation>%1 was removed by %2: %3</translation>
    </message>
    <message>
        <source>%1 was removed by %2</source>
        <translation>%1 was removed by %2</translation>
    </message>
    <message>
        <source>%1 was removed by a moderator</source>
        <translation>%1 was removed by a moderator</translation>
    </message>
    <message>
        <source>%1 was frozen by %2</source>
        <translation>%1 was frozen by %2</translation>
    </message>
    <message>
        <source>%1 was frozen by a moderator</source>
        <translation>%1 was frozen by a moderator</translation>
    </message>
    <message>
        <source>Kick sent to %1</source>
        <translation>Kick sent to %1</translation>
    </message>
    <message>
        <source>Freeze sent to %1</source>
        <translation>Freeze sent to %1</translation>
    </message>
    <message>
        <source>%1 wants to send you file %2 (%3)</source>
        <translation>%1 wants to send you the file %2 (%3)</translation>
    </message>
    <message>
        <source>Reconnecting in %1 s</source>
        <translation>Reconnecting in %1 s</translation>
    </message>
    <message>
        <source>Reconnected — %1 lines you missed are above</source>
        <translation>Reconnected — %1 lines you missed are above</translation>
    </message>
    <message>
        <source>Reconnected</source>
        <translation>Reconnected</translation>
    </message>
    <message>
        <source>——— earlier ———</source>
        <translation>——— earlier ———</translation>
    </message>
    <message>
        <source>[%1] %2</source>
        <translation>[%1] %2</translation>
    </message>
    <message>
        <source>The server %1 shows a certificate that this computer does not know yet.

Compare its fingerprint with the one the server&apos;s operator gives you:

%2

Trust this certificate and connect?</source>
        <translation>The server %1 shows a certificate that this computer does not know yet.

Compare its fingerprint with the one the server&apos;s operator gives you:

%2

Trust this certificate and connect?</translation>
    </message>
    <message>
        <source>WARNING: the certificate of the server %1 has changed.

Someone may be listening in between. Connect only if the server&apos;s operator confirms the new fingerprint.

Before:
%2

Now:
%3

Trust the new certificate and connect?</source>
        <translation>WARNING: the certificate of the server %1 has changed.

Someone may be listening in between. Connect only if the server&apos;s operator confirms the new fingerprint.

Before:
%2

Now:
%3

Trust the new certificate and connect?</translation>
    </message>
    <message>
        <source>The server %1 spoke encrypted before, but now it cannot be reached with encryption (%2).

Someone may be blocking it to read the chat. Connect without encryption, so that anyone on the network can read what you send and receive?</source>
        <translation>The server %1 spoke encrypted before, but now it cannot be reached with encryption (%2).

Someone may be blocking it to read the chat. Connect without encryption, so that anyone on the network can read what you send and receive?</translation>
    </message>
    <message>
        <source>This connection is not encrypted: anyone on the network can read the moderator password. Send it anyway?</source>
        <translation>This connection is not encrypted: anyone on the network can read the moderator password. Send it anyway?</translation>
    </message>
    <message>
        <source>%1, encrypted</source>
        <translation>%1, encrypted</translation>
    </message>
    <message>
        <source>The connection for %1 did not come from %2; refused</source>
        <translation>The connection for %1 did not come from %2; refused</translation>
    </message>
    <message>
        <source>Not connected to %1: its certificate was not trusted</source>
        <translation>Not connected to %1: its certificate was not trusted</translation>
    </message>
    <message>
        <source>Who is %1:</source>
        <translation>Who is %1:</translation>
    </message>
    <message>
        <source>This server takes Windows-1252 characters only (Western European letters): the name and nick cannot hold %1</source>
        <translation>This server takes Windows-1252 characters only (Western European letters): the name and nick cannot hold %1</translation>
    </message>
    <message>
        <source>Not connected: the server %1 answers only without encryption now, and you chose not to connect that way. Trying again with encryption.</source>
        <translation>Not connected: the server %1 answers only without encryption now, and you chose not to connect that way. Trying again with encryption.</translation>
    </message>
    <message>
        <source>Not connected: the server %1 answers only without encryption now, and you chose not to connect that way.</source>
        <translation>Not connected: the server %1 answers only without encryption now, and you chose not to connect that way.</translation>
    </message>
    <message>
        <source>You declined %1 from %2</source>
        <translation>You declined %1 from %2</translation>
    </message>
</context>
<context>
    <name>HelpTopics</name>
    <message>
        <source>Welcome to Zem Chatting</source>
        <translation>Welcome to LAN Chat</translation>
    </message>
    <message>
        <source>start;overview;welcome;server;connect</source>
        <translation>start;overview;welcome;server;connect</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Welcome to Zem Chatting&lt;/h2&gt;&lt;p&gt;Zem Chatting is a chat program for a local network. One person runs the chat server; everybody else runs this client and connects to it.&lt;/p&gt;&lt;ol&gt;&lt;li&gt;Press &lt;b&gt;Connect&lt;/b&gt; (File menu, Ctrl+O, or the first toolbar button).&lt;/li&gt;&lt;li&gt;Type your name, a nickname and the server&apos;s host name or address, then press OK.&lt;/li&gt;&lt;li&gt;Type in the line under the chat and press Enter to talk to everybody.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;The list on the right shows who is online. Right-click a nick there for private messages, who-is queries and sending files.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Welcome to LAN Chat&lt;/h2&gt;&lt;p&gt;LAN Chat is a chat program for a local network. One person runs the chat server; everybody else runs this client and connects to it.&lt;/p&gt;&lt;ol&gt;&lt;li&gt;Press &lt;b&gt;Connect&lt;/b&gt; (File menu, Ctrl+O, or the first toolbar button).&lt;/li&gt;&lt;li&gt;Type your name, a nickname and the server&apos;s host name or address, then press OK.&lt;/li&gt;&lt;li&gt;Type in the line under the chat and press Enter to talk to everybody.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;The list on the right shows who is online. Right-click a nick there for private messages, who-is queries and sending files.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Connecting to a server</source>
        <translation>Connecting to a server</translation>
    </message>
    <message>
        <source>connect;registration;name;nickname;host;Required field missing</source>
        <translation>connect;registration;name;nickname;host;Required field missing</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Connection and Registration&lt;/h2&gt;&lt;p&gt;&lt;b&gt;Enter Your Name&lt;/b&gt;: your real name; others see it when they ask who you are.&lt;/p&gt;&lt;p&gt;&lt;b&gt;NickName&lt;/b&gt;: the name shown in the chat, at most 15 characters.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Host Name&lt;/b&gt;: the computer that runs the chat server, by name or by address such as 192.168.1.10.&lt;/p&gt;&lt;p&gt;Name and nickname must not be empty, or the box &lt;i&gt;Required field missing&lt;/i&gt; appears. If the server cannot be reached, a red line in the chat says why.&lt;/p&gt;&lt;p&gt;To leave, use &lt;b&gt;Disconnect&lt;/b&gt; (Ctrl+D); to end the program, &lt;b&gt;Exit&lt;/b&gt;.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Connect and Register&lt;/h2&gt;&lt;p&gt;&lt;b&gt;Your name&lt;/b&gt;: your real name; others see it when they ask who you are.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Nickname&lt;/b&gt;: the name shown in the chat, at most 15 characters.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Server host&lt;/b&gt;: the computer that runs the chat server, by name or by address such as 192.168.1.10.&lt;/p&gt;&lt;p&gt;Name and nickname must not be empty, or the box &lt;i&gt;Required field missing&lt;/i&gt; appears. If the server cannot be reached, a red line in the chat says why.&lt;/p&gt;&lt;p&gt;To leave, use &lt;b&gt;Disconnect&lt;/b&gt; (Ctrl+D); to end the program, &lt;b&gt;Exit&lt;/b&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The input line and its commands</source>
        <translation>The input line and its commands</translation>
    </message>
    <message>
        <source>input line;commands;/nick;/pm;/msg;/whois;/game;/score;/q;/help;/moderator;chat</source>
        <translation>input line;commands;/nick;/pm;/msg;/whois;/game;/score;/q;/help;/moderator;chat</translation>
    </message>
    <message>
        <source>The online users list</source>
        <translation>The online users list</translation>
    </message>
    <message>
        <source>online users;list;right click;pop-up menu;double-click;kick;send file</source>
        <translation>online users;list;right click;pop-up menu;double-click;kick;send file</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Online Users&lt;/h2&gt;&lt;p&gt;The list shows the nick of every user on the server, in the order they came.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Double-click&lt;/b&gt; a nick to write a private message to that user.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Right-click&lt;/b&gt; for the pop-up menu:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Private Message&lt;/b&gt;: the message dialog with the nick filled in.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Who Is&lt;/b&gt;: asks the server at once who the selected user is; the answer appears in the chat in magenta.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Send File&lt;/b&gt;: the Send File dialog with the nick filled in.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Kick&lt;/b&gt;: the moderator menu with the nick filled in.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Select a nick first: with nothing selected these commands fill nothing in and send nothing.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Online Users&lt;/h2&gt;&lt;p&gt;The list shows the nick of every user on the server, in the order they came.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Double-click&lt;/b&gt; a nick to write a private message to that user.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Right-click&lt;/b&gt; for the pop-up menu:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Private Message&lt;/b&gt;: the message dialog with the nick filled in.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Who Is&lt;/b&gt;: asks the server at once who the selected user is; the answer appears in the chat in magenta.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Send File&lt;/b&gt;: the Send File dialog with the nick filled in.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Kick&lt;/b&gt;: the moderator menu with the nick filled in.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Select a nick first: with nothing selected these commands fill nothing in and send nothing.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Changing your nickname</source>
        <translation>Changing your nickname</translation>
    </message>
    <message>
        <source>nickname;change nick;is currently used;Ctrl+N</source>
        <translation>nickname;change nick;is already in use;Ctrl+N</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Change Nickname&lt;/h2&gt;&lt;p&gt;Type the new nickname and press OK (or Enter). Everybody sees &lt;i&gt;old is now known as &quot; new &quot;&lt;/i&gt;.&lt;/p&gt;&lt;p&gt;A nickname already used by somebody online, your own included, is refused with the box &lt;i&gt;is currently used&lt;/i&gt;; letters are compared without regard to case, so &lt;i&gt;Bob&lt;/i&gt; and &lt;i&gt;bob&lt;/i&gt; are the same nick. Abort closes the dialog.&lt;/p&gt;&lt;p&gt;The same can be done with &lt;b&gt;/nick&lt;/b&gt; &lt;i&gt;newnick&lt;/i&gt; in the input line.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Change Nickname&lt;/h2&gt;&lt;p&gt;Type the new nickname and press OK (or Enter). Everybody sees &lt;i&gt;old is now known as &quot;new&quot;&lt;/i&gt;.&lt;/p&gt;&lt;p&gt;A nickname already used by somebody online, your own included, is refused with the box &lt;i&gt;is already in use&lt;/i&gt;; letters are compared without regard to case, so &lt;i&gt;Bob&lt;/i&gt; and &lt;i&gt;bob&lt;/i&gt; are the same nick. Cancel closes the dialog.&lt;/p&gt;&lt;p&gt;The same can be done with &lt;b&gt;/nick&lt;/b&gt; &lt;i&gt;newnick&lt;/i&gt; in the input line.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Private messages</source>
        <translation>Private messages</translation>
    </message>
    <message>
        <source>private message;pm;does not exist;Ctrl+M</source>
        <translation>private message;pm;does not exist;Ctrl+M</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Private Message&lt;/h2&gt;&lt;p&gt;Type the nick of an online user and the message, then press OK. Only that user sees it; your chat shows &lt;i&gt;Message Sent to&lt;/i&gt; and the nick in crimson.&lt;/p&gt;&lt;p&gt;A nick that is not online gives the box &lt;i&gt;does not exist&lt;/i&gt; and nothing is sent.&lt;/p&gt;&lt;p&gt;Quicker: double-click the nick in the online list, or type &lt;b&gt;/pm&lt;/b&gt; &lt;i&gt;nick&lt;/i&gt;! &lt;i&gt;message&lt;/i&gt;.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Private Message&lt;/h2&gt;&lt;p&gt;Type the nick of an online user and the message, then press OK. Only that user sees it; your chat shows &lt;i&gt;Message sent to&lt;/i&gt; and the nick in crimson.&lt;/p&gt;&lt;p&gt;A nick that is not online gives the box &lt;i&gt;does not exist&lt;/i&gt; and nothing is sent.&lt;/p&gt;&lt;p&gt;Quicker: double-click the nick in the online list, or type &lt;b&gt;/pm&lt;/b&gt; &lt;i&gt;nick&lt;/i&gt;! &lt;i&gt;message&lt;/i&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Who is behind a nick</source>
        <translation>Who is behind a nick</translation>
    </message>
    <message>
        <source>who is;whois;name;host;does not exist;Ctrl+W</source>
        <translation>who is;whois;name;host;does not exist;Ctrl+W</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Who Is?&lt;/h2&gt;&lt;p&gt;Type a nick and press OK. The server answers with the user&apos;s name (&lt;i&gt;Nama User&lt;/i&gt;) and computer (&lt;i&gt;Local Host&lt;/i&gt;), shown in the chat in magenta.&lt;/p&gt;&lt;p&gt;A nick that is not online gives the box &lt;i&gt;does not exist&lt;/i&gt;. From the online list&apos;s pop-up menu, &lt;b&gt;Who Is&lt;/b&gt; asks at once without this dialog.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Who Is?&lt;/h2&gt;&lt;p&gt;Type a nick and press OK. The server answers with the user&apos;s name (&lt;i&gt;Name&lt;/i&gt;) and computer (&lt;i&gt;Local host&lt;/i&gt;), shown in the chat in magenta.&lt;/p&gt;&lt;p&gt;A nick that is not online gives the box &lt;i&gt;does not exist&lt;/i&gt;. From the online list&apos;s pop-up menu, &lt;b&gt;Who Is&lt;/b&gt; asks at once without this dialog.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The word game</source>
        <translation>The word game</translation>
    </message>
    <message>
        <source>game;word game;mystery words;hint;score;answer;Ctrl+G</source>
        <translation>game;word game;mystery words;hint;score;answer;Ctrl+G</translation>
    </message>
    <message>
        <source>&lt;h2&gt;The word game&lt;/h2&gt;&lt;p&gt;Anybody can pose a puzzle: open &lt;b&gt;Game&lt;/b&gt; (Ctrl+G or &lt;b&gt;/game&lt;/b&gt;), type one or more mystery words and a hint, and press OK. Everybody sees the letters of each word shuffled, with your hint.&lt;/p&gt;&lt;p&gt;To answer, type the words in the input line and press Enter. The first correct answer wins, everybody is told who won, and the winner&apos;s score goes up by one; &lt;b&gt;/score&lt;/b&gt; shows yours.&lt;/p&gt;&lt;p&gt;Only one game runs at a time: while one runs, a new puzzle is refused. At most 10 words, each of at most 100 letters.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;The word game&lt;/h2&gt;&lt;p&gt;Anybody can pose a puzzle: open &lt;b&gt;Game&lt;/b&gt; (Ctrl+G or &lt;b&gt;/game&lt;/b&gt;), type one or more mystery words and a hint, and press OK. Everybody sees the letters of each word shuffled, with your hint.&lt;/p&gt;&lt;p&gt;To answer, type the words in the input line and press Enter. The first correct answer wins, everybody is told who won, and the winner&apos;s score goes up by one; &lt;b&gt;/score&lt;/b&gt; shows yours.&lt;/p&gt;&lt;p&gt;Only one game runs at a time: while one runs, a new puzzle is refused. At most 10 words, each of at most 100 letters.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Sending files</source>
        <translation>Sending files</translation>
    </message>
    <message>
        <source>Moderation</source>
        <translation>Moderation</translation>
    </message>
    <message>
        <source>moderator;kick;topic;freeze;password;ghost nick;Ctrl+Alt+M</source>
        <translation>moderator;kick;topic;freeze;password;ghost nick;Ctrl+Alt+M</translation>
    </message>
    <message>
        <source>Menus, toolbar and keys</source>
        <translation>Menus, toolbar and keys</translation>
    </message>
    <message>
        <source>Saving the chat</source>
        <translation>Saving the chat</translation>
    </message>
    <message>
        <source>save chat;transcript;txt;overwrite;Cannot create file</source>
        <translation>save chat;transcript;txt;overwrite;Cannot create the file</translation>
    </message>
    <message>
        <source>&lt;h2&gt;The input line&lt;/h2&gt;&lt;p&gt;Type a line and press Enter: everybody in the chat sees it after your nick. A line that starts with a command word does something else instead:&lt;/p&gt;&lt;table border=&apos;0&apos; cellspacing=&apos;4&apos;&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/nick&lt;/b&gt; &lt;i&gt;newnick&lt;/i&gt;&lt;/td&gt;&lt;td&gt;change your nickname&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/pm&lt;/b&gt; &lt;i&gt;nick&lt;/i&gt;! &lt;i&gt;message&lt;/i&gt;&lt;/td&gt;&lt;td&gt;private message; note the &lt;b&gt;!&lt;/b&gt; right after the nick&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/msg&lt;/b&gt; &lt;i&gt;nick message&lt;/i&gt;&lt;/td&gt;&lt;td&gt;private message, the same without the &lt;b&gt;!&lt;/b&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/whois&lt;/b&gt; &lt;i&gt;nick&lt;/i&gt;&lt;/td&gt;&lt;td&gt;show the name and computer behind a nick&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/game&lt;/b&gt;&lt;/td&gt;&lt;td&gt;open the word game dialog&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/score&lt;/b&gt;&lt;/td&gt;&lt;td&gt;show how many games you have won since you connected&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/moderator&lt;/b&gt;&lt;/td&gt;&lt;td&gt;ask for the moderator password&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/help&lt;/b&gt;&lt;/td&gt;&lt;td&gt;list these commands in the chat&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/q&lt;/b&gt;&lt;/td&gt;&lt;td&gt;leave the server&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;Command words may be typed in any letter case and stand alone: &lt;b&gt;/quiet&lt;/b&gt; is no &lt;b&gt;/q&lt;/b&gt;. A line that starts with &lt;b&gt;/&lt;/b&gt; but no command is not sent (a red line says so); to send a line that starts with &lt;b&gt;/&lt;/b&gt;, type two: &lt;b&gt;//&lt;/b&gt;. Nicks are matched without regard to the letters&apos; case, but are sent as you type them.&lt;/p&gt;&lt;p&gt;A line that cannot be sent (no connection, a mistyped command, an unknown nick, on the old legacy port characters outside Windows-1252) stays in the input line for you to correct.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;The input line&lt;/h2&gt;&lt;p&gt;Type a line and press Enter: everybody in the chat sees it after your nick. A line that starts with a command word does something else instead:&lt;/p&gt;&lt;table border=&apos;0&apos; cellspacing=&apos;4&apos;&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/nick&lt;/b&gt; &lt;i&gt;newnick&lt;/i&gt;&lt;/td&gt;&lt;td&gt;change your nickname&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/pm&lt;/b&gt; &lt;i&gt;nick&lt;/i&gt;! &lt;i&gt;message&lt;/i&gt;&lt;/td&gt;&lt;td&gt;private message; note the &lt;b&gt;!&lt;/b&gt; right after the nick&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/msg&lt;/b&gt; &lt;i&gt;nick message&lt;/i&gt;&lt;/td&gt;&lt;td&gt;private message, the same without the &lt;b&gt;!&lt;/b&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/whois&lt;/b&gt; &lt;i&gt;nick&lt;/i&gt;&lt;/td&gt;&lt;td&gt;show the name and computer behind a nick&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/game&lt;/b&gt;&lt;/td&gt;&lt;td&gt;open the word game dialog&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/score&lt;/b&gt;&lt;/td&gt;&lt;td&gt;show how many games you have won since you connected&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/moderator&lt;/b&gt;&lt;/td&gt;&lt;td&gt;ask for the moderator password&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/help&lt;/b&gt;&lt;/td&gt;&lt;td&gt;list these commands in the chat&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/q&lt;/b&gt;&lt;/td&gt;&lt;td&gt;leave the server&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;Command words may be typed in any letter case and stand alone: &lt;b&gt;/quiet&lt;/b&gt; is no &lt;b&gt;/q&lt;/b&gt;. A line that starts with &lt;b&gt;/&lt;/b&gt; but no command is not sent (a red line says so); to send a line that starts with &lt;b&gt;/&lt;/b&gt;, type two: &lt;b&gt;//&lt;/b&gt;. Nicks are matched without regard to the letters&apos; case, but are sent as you type them.&lt;/p&gt;&lt;p&gt;A line that cannot be sent (no connection, a mistyped command, an unknown nick, on the old legacy port characters outside Windows-1252) stays in the input line for you to correct.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Save Chat&lt;/h2&gt;&lt;p&gt;&lt;b&gt;File, Save Chat&lt;/b&gt; (Ctrl+S) writes the chat as a plain text file, one chat line per line, without colours. A name typed without extension gets &lt;i&gt;.txt&lt;/i&gt;.&lt;/p&gt;&lt;p&gt;An existing file is replaced only after you answer Yes to &lt;i&gt;OK to overwrite&lt;/i&gt;. If the file cannot be written, &lt;i&gt;Cannot create file&lt;/i&gt; says so and nothing is lost.&lt;/p&gt;&lt;p&gt;The file is UTF-8 text with Windows line ends, so every script and emoji is kept as it was shown.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Save Chat&lt;/h2&gt;&lt;p&gt;&lt;b&gt;File, Save Chat&lt;/b&gt; (Ctrl+S) writes the chat as a plain text file, one chat line per line, without colours. A name typed without extension gets &lt;i&gt;.txt&lt;/i&gt;.&lt;/p&gt;&lt;p&gt;An existing file is replaced only after you answer Yes to &lt;i&gt;Overwrite ...?&lt;/i&gt;. If the file cannot be written, &lt;i&gt;Cannot create the file&lt;/i&gt; says so and nothing is lost.&lt;/p&gt;&lt;p&gt;The file is UTF-8 text with Windows line ends, so every script and emoji is kept as it was shown.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Moderation&lt;/h2&gt;&lt;p&gt;&lt;b&gt;Kick and Topic&lt;/b&gt; (Tools menu, Ctrl+Shift+M) lets any connected user kick a user, with a reason, and set the topic shown above the chat.&lt;/p&gt;&lt;p&gt;To become a moderator, type &lt;b&gt;/moderator&lt;/b&gt; while the server&apos;s moderator mode is on, and enter the moderator password. A moderator gets &lt;b&gt;Moderator Tools&lt;/b&gt; (Ctrl+Alt+M, or the button right of the topic) that can also freeze a user, make another user moderator, act under a hidden identity and take a ghost nick. The arrow beside a nick field picks the nick from the users online.&lt;/p&gt;&lt;p&gt;A moderator cannot be kicked or frozen: the attempt only shows a warning.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Moderation&lt;/h2&gt;&lt;p&gt;&lt;b&gt;Kick and Topic&lt;/b&gt; (Tools menu, Ctrl+Shift+M) lets any connected user kick a user, with a reason, and set the topic shown above the chat.&lt;/p&gt;&lt;p&gt;To become a moderator, type &lt;b&gt;/moderator&lt;/b&gt; while the server&apos;s moderator mode is on, and enter the moderator password. A moderator gets &lt;b&gt;Moderator Tools&lt;/b&gt; (Ctrl+Alt+M, or the button right of the topic) that can also freeze a user, make another user moderator, act under a hidden identity and take a ghost nick. The arrow beside a nick field picks the nick from the users online.&lt;/p&gt;&lt;p&gt;A moderator cannot be kicked or frozen: the attempt only shows a warning.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>send file;file transfer;accept;decline;cancel transfer;port 6711;Ctrl+Shift+F</source>
        <translation>send file;file transfer;accept;decline;cancel transfer;port 6711;Ctrl+Shift+F</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Send File&lt;/h2&gt;&lt;p&gt;Open &lt;b&gt;Send File&lt;/b&gt; from the Tools menu (Ctrl+Shift+F), the toolbar or the online list&apos;s pop-up menu.&lt;/p&gt;&lt;p&gt;Type the nick of the receiver, choose the file with &lt;b&gt;Browse...&lt;/b&gt; (or double-click the file field) and press OK. The receiver is asked whether to accept.&lt;/p&gt;&lt;p&gt;When the offer is accepted, the file goes straight from your computer to the receiver&apos;s over TCP port 6711; one line in the chat shows how far it is and how fast, on both sides. The receiver chooses where to save it, and the offered file&apos;s extension is added to the name.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Cancel Transfer&lt;/b&gt; (Tools menu) ends a running transfer on either side; nothing of the file is kept. An accepted file that does not start within 60 seconds, or that moves slower than 4 KiB a second, is dropped.&lt;/p&gt;&lt;p&gt;A firewall that blocks port 6711 on the receiving computer stops the transfer.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Send File&lt;/h2&gt;&lt;p&gt;Open &lt;b&gt;Send File&lt;/b&gt; from the Tools menu (Ctrl+Shift+F), the toolbar or the online list&apos;s pop-up menu.&lt;/p&gt;&lt;p&gt;Type the nick of the receiver, choose the file with &lt;b&gt;Browse...&lt;/b&gt; (or double-click the file field) and press OK. The receiver is asked whether to accept.&lt;/p&gt;&lt;p&gt;When the offer is accepted, the file goes straight from your computer to the receiver&apos;s over TCP port 6711; one line in the chat shows how far it is and how fast, on both sides. The receiver chooses where to save it, and the offered file&apos;s extension is added to the name.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Cancel Transfer&lt;/b&gt; (Tools menu) ends a running transfer on either side; nothing of the file is kept. An accepted file that does not start within 60 seconds, or that moves slower than 4 KiB a second, is dropped.&lt;/p&gt;&lt;p&gt;A firewall that blocks port 6711 on the receiving computer stops the transfer.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>keys;shortcuts;menu;toolbar;clipboard;cut;copy;paste;save chat;find;search;zoom;text size</source>
        <translation>keys;shortcuts;menu;toolbar;clipboard;cut;copy;paste;save chat;find;search;zoom;text size</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Menus, toolbar and keys&lt;/h2&gt;&lt;table border=&apos;0&apos; cellspacing=&apos;4&apos;&gt;&lt;tr&gt;&lt;td&gt;Ctrl+O / Ctrl+D&lt;/td&gt;&lt;td&gt;Connect / Disconnect&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+S&lt;/td&gt;&lt;td&gt;Save Chat&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+X, Ctrl+C, Ctrl+P&lt;/td&gt;&lt;td&gt;cut, copy, paste (always available)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+V&lt;/td&gt;&lt;td&gt;paste, while connected&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+M&lt;/td&gt;&lt;td&gt;Private Message&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+N&lt;/td&gt;&lt;td&gt;Change Nickname&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+W&lt;/td&gt;&lt;td&gt;Who Is&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+G&lt;/td&gt;&lt;td&gt;Game&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+F&lt;/td&gt;&lt;td&gt;Find in the chat: Enter next, Shift+Enter previous, Esc closes&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Shift+F&lt;/td&gt;&lt;td&gt;Send File&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl++ / Ctrl+- / Ctrl+0&lt;/td&gt;&lt;td&gt;larger, smaller, usual text in the chat and the input line (View menu; Ctrl and the mouse wheel too), remembered&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;F1&lt;/td&gt;&lt;td&gt;help on the window or field you are in&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;&lt;b&gt;Copy&lt;/b&gt; takes the text selected in the input line, or else the text selected in the chat. &lt;b&gt;Cut&lt;/b&gt; and &lt;b&gt;Paste&lt;/b&gt; work on the input line. Right-click the window for the same three commands.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Menus, toolbar and keys&lt;/h2&gt;&lt;table border=&apos;0&apos; cellspacing=&apos;4&apos;&gt;&lt;tr&gt;&lt;td&gt;Ctrl+O / Ctrl+D&lt;/td&gt;&lt;td&gt;Connect / Disconnect&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+S&lt;/td&gt;&lt;td&gt;Save Chat&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+X, Ctrl+C, Ctrl+P&lt;/td&gt;&lt;td&gt;cut, copy, paste (always available)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+V&lt;/td&gt;&lt;td&gt;paste, while connected&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+M&lt;/td&gt;&lt;td&gt;Private Message&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+N&lt;/td&gt;&lt;td&gt;Change Nickname&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+W&lt;/td&gt;&lt;td&gt;Who Is&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+G&lt;/td&gt;&lt;td&gt;Game&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+F&lt;/td&gt;&lt;td&gt;Find in the chat: Enter next, Shift+Enter previous, Esc closes&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Shift+F&lt;/td&gt;&lt;td&gt;Send File&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl++ / Ctrl+- / Ctrl+0&lt;/td&gt;&lt;td&gt;larger, smaller, usual text in the chat and the input line (View menu; Ctrl and the mouse wheel too), remembered&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;F1&lt;/td&gt;&lt;td&gt;help on the window or field you are in&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;&lt;b&gt;Copy&lt;/b&gt; takes the text selected in the input line, or else the text selected in the chat. &lt;b&gt;Cut&lt;/b&gt; and &lt;b&gt;Paste&lt;/b&gt; work on the input line. Right-click the window for the same three commands.&lt;/p&gt;</translation>
    </message>
</context>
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
    <name>client::AboutDialog</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Zem Chatting Program</source>
        <translation>LAN Chat</translation>
    </message>
    <message>
        <source>Free to use and to share on your own network.</source>
        <translation>Free to use and to share on your own network.</translation>
    </message>
    <message>
        <source>Written by the Zem Chatting developers.</source>
        <translation>Written by the LAN Chat developers.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Product Name</source>
        <translation>Product name</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Rights</source>
        <translation>Rights</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Author</translation>
    </message>
</context>
<context>
    <name>client::ChangeNickDialog</name>
    <message>
        <source>Change Nickname</source>
        <translation>Change Nickname</translation>
    </message>
    <message>
        <source>Enter New Nickname</source>
        <translation>Enter a new nickname</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>client::ChatView</name>
    <message>
        <source>New lines below</source>
        <translation>New lines below</translation>
    </message>
</context>
<context>
    <name>client::ConfirmDialog</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>client::ConnectDialog</name>
    <message>
        <source>host or host:port</source>
        <translation>host or host:port</translation>
    </message>
    <message>
        <source>Connection and Registration</source>
        <translation>Connect and Register</translation>
    </message>
    <message>
        <source>Enter Your Name :</source>
        <translation>Your name:</translation>
    </message>
    <message>
        <source>NickName :</source>
        <translation>Nickname:</translation>
    </message>
    <message>
        <source>(14 Character Max)</source>
        <translation>(15 characters at most)</translation>
    </message>
    <message>
        <source>Host Name :</source>
        <translation>Server host:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Not the certificate trusted for this server: the room may not be the one you know</source>
        <translation>Not the certificate trusted for this server: the room may not be the one you know</translation>
    </message>
    <message>
        <source>Encrypted (TLS)</source>
        <translation>Encrypted (TLS)</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>Not encrypted</translation>
    </message>
    <message>
        <source>Rooms found on the LAN:</source>
        <translation>Rooms found on the LAN:</translation>
    </message>
</context>
<context>
    <name>client::DesktopNotifier</name>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
</context>
<context>
    <name>client::DisconnectDialog</name>
    <message>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Disconnect?</source>
        <translation>Disconnect?</translation>
    </message>
</context>
<context>
    <name>client::ExitDialog</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Are You Sure?</source>
        <translation>Are you sure?</translation>
    </message>
</context>
<context>
    <name>client::FileOfferBar</name>
    <message>
        <source>Accept</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Decline</translation>
    </message>
</context>
<context>
    <name>client::FileReceiver</name>
    <message>
        <source>Cannot create a temporary file in %1: %2</source>
        <translation>Cannot create a temporary file in %1: %2</translation>
    </message>
    <message>
        <source>Cannot write the received file: %1</source>
        <translation>Cannot write the received file: %1</translation>
    </message>
    <message>
        <source>The connection closed after %1 of %2 bytes; the partial file was dropped</source>
        <translation>The connection closed after %1 of %2 bytes; the partial file was dropped</translation>
    </message>
    <message>
        <source>Nothing arrived for %1 seconds; the transfer was dropped</source>
        <translation>Nothing arrived for %1 seconds; the transfer was dropped</translation>
    </message>
    <message>
        <source>The received file %1 is gone</source>
        <translation>The received file %1 is gone</translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation>%1 already exists</translation>
    </message>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 is a folder</translation>
    </message>
    <message>
        <source>The transfer was cancelled</source>
        <translation>The transfer was cancelled</translation>
    </message>
</context>
<context>
    <name>client::FileSender</name>
    <message>
        <source>A file is already being sent</source>
        <translation>A file is already being sent</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open the file %1</translation>
    </message>
    <message>
        <source>File %1 is larger than 2147483647 bytes and cannot be sent</source>
        <translation>The file %1 is larger than 2147483647 bytes and cannot be sent</translation>
    </message>
    <message>
        <source>The transfer was cancelled</source>
        <translation>The transfer was cancelled</translation>
    </message>
    <message>
        <source>Cannot read file %1</source>
        <translation>Cannot read the file %1</translation>
    </message>
    <message>
        <source>The receiver answered with an unexpected reply</source>
        <translation>The receiver answered with an unexpected reply</translation>
    </message>
    <message>
        <source>The receiver closed the connection before the file was acknowledged</source>
        <translation>The receiver closed the connection before it confirmed the file</translation>
    </message>
    <message>
        <source>The connection timed out</source>
        <translation>The connection timed out</translation>
    </message>
    <message>
        <source>The transfer stalled for %1 seconds and was dropped</source>
        <translation>The transfer stalled for %1 seconds and was dropped</translation>
    </message>
    <message>
        <source>The receiver&apos;s certificate is not the one its acceptance named; nothing was sent</source>
        <translation>The receiver&apos;s certificate is not the one its acceptance named; nothing was sent</translation>
    </message>
</context>
<context>
    <name>client::FindBar</name>
    <message>
        <source>Find in chat</source>
        <translation>Find in chat</translation>
    </message>
    <message>
        <source>Previous match (Shift+Enter)</source>
        <translation>Previous match (Shift+Enter)</translation>
    </message>
    <message>
        <source>Next match (Enter)</source>
        <translation>Next match (Enter)</translation>
    </message>
    <message>
        <source>Close (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Not found</translation>
    </message>
</context>
<context>
    <name>client::FoundRooms</name>
    <message>
        <source>Room</source>
        <translation>Room</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>Users</translation>
    </message>
</context>
<context>
    <name>client::HelpWindow</name>
    <message>
        <source>Zem Chatting Help</source>
        <translation>LAN Chat Help</translation>
    </message>
    <message>
        <source>Type a word to find</source>
        <translation>Type a word to find</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
</context>
<context>
    <name>client::KickTopicDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Kick User</source>
        <translation>Kick User</translation>
    </message>
    <message>
        <source>Reason :</source>
        <translation>Reason:</translation>
    </message>
    <message>
        <source>Set Topic</source>
        <translation>Set Topic</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Kick and Topic</source>
        <translation>Kick and Topic</translation>
    </message>
</context>
<context>
    <name>client::MainWindow</name>
    <message>
        <source>Show &amp;Times</source>
        <translation>Show &amp;Times</translation>
    </message>
    <message>
        <source>Desktop N&amp;otifications</source>
        <translation>Desktop N&amp;otifications</translation>
    </message>
    <message>
        <source>Send these %1 lines as %1 separate chat lines?</source>
        <translation>Send these %1 lines as %1 separate chat lines?</translation>
    </message>
    <message>
        <source>New chat line</source>
        <translation>New chat line</translation>
    </message>
    <message>
        <source>You were kicked</source>
        <translation>You were kicked</translation>
    </message>
    <message>
        <source>You were frozen</source>
        <translation>You were frozen</translation>
    </message>
    <message>
        <source>A file is offered</source>
        <translation>A file is offered</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>LAN Chat</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Change Nickname</source>
        <translation>Change Nickname</translation>
    </message>
    <message>
        <source>Private Message</source>
        <translation>Private Message</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Word Game</translation>
    </message>
    <message>
        <source>Who Is</source>
        <translation>Who Is</translation>
    </message>
    <message>
        <source>Send File</source>
        <translation>Send File</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Connect</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>&amp;Disconnect</translation>
    </message>
    <message>
        <source>&amp;Save Chat</source>
        <translation>&amp;Save Chat</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>Private &amp;Message</source>
        <translation>Private &amp;Message</translation>
    </message>
    <message>
        <source>&amp;Nickname</source>
        <translation>&amp;Nickname</translation>
    </message>
    <message>
        <source>&amp;WhoIs</source>
        <translation>&amp;Who Is</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <source>Send &amp;File</source>
        <translation>Send &amp;File</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Kick</source>
        <translation>Kick</translation>
    </message>
    <message>
        <source>&amp;Cancel Transfer</source>
        <translation>&amp;Cancel Transfer</translation>
    </message>
    <message>
        <source>Topic :</source>
        <translation>Topic:</translation>
    </message>
    <message>
        <source>Nick</source>
        <translation>Nick</translation>
    </message>
    <message>
        <source>Online Users</source>
        <translation>Online Users</translation>
    </message>
    <message>
        <source>%1 — %2 — LAN Chat</source>
        <translation>%1 — %2 — LAN Chat</translation>
    </message>
    <message>
        <source>&amp;Kick and Topic</source>
        <translation>&amp;Kick and Topic</translation>
    </message>
    <message>
        <source>Mo&amp;derator Tools</source>
        <translation>Mo&amp;derator Tools</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>&amp;Normal Size</source>
        <translation>&amp;Normal Size</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
</context>
<context>
    <name>client::ModeratorLoginDialog</name>
    <message>
        <source>Password</source>
        <translation>Moderator Password</translation>
    </message>
    <message>
        <source>Enter Password :</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>client::ModeratorToolsDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Known</source>
        <translation>Known</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Totally Unknown</source>
        <translation>Totally unknown</translation>
    </message>
    <message>
        <source>Unknown </source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Kick User </source>
        <translation>Kick User</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Set Moderator To</source>
        <translation>Make Moderator</translation>
    </message>
    <message>
        <source>Nick</source>
        <translation>Nick</translation>
    </message>
    <message>
        <source>Freeze User</source>
        <translation>Freeze User</translation>
    </message>
    <message>
        <source>Set Topic</source>
        <translation>Set Topic</translation>
    </message>
    <message>
        <source>Ghost Nick</source>
        <translation>Ghost Nick</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Moderator Tools</source>
        <translation>Moderator Tools</translation>
    </message>
    <message>
        <source>Known names you by your nick, Unknown by question marks, Totally Unknown not at all: the user you kick or freeze is not told by whom.</source>
        <translation>Known names you by your nick, Unknown by question marks, Totally Unknown not at all: the user you kick or freeze is not told by whom.</translation>
    </message>
</context>
<context>
    <name>client::NickDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>client::NickPicker</name>
    <message>
        <source>Pick a nick from the users online</source>
        <translation>Pick a nick from the users online</translation>
    </message>
    <message>
        <source>Nobody online</source>
        <translation>Nobody online</translation>
    </message>
</context>
<context>
    <name>client::PrivateMessageDialog</name>
    <message>
        <source>Private Message</source>
        <translation>Private Message</translation>
    </message>
    <message>
        <source>Private Message To:</source>
        <translation>Private message to:</translation>
    </message>
    <message>
        <source>Message :</source>
        <translation>Message:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>client::SendFileDialog</name>
    <message>
        <source>Send File</source>
        <translation>Send File</translation>
    </message>
    <message>
        <source>Sending File To</source>
        <translation>Send the file to</translation>
    </message>
    <message>
        <source>Nick</source>
        <translation>Nick</translation>
    </message>
    <message>
        <source>File Name :</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>client::StartGameDialog</name>
    <message>
        <source>Game</source>
        <translation>Word Game</translation>
    </message>
    <message>
        <source>Mystery Words :</source>
        <translation>Mystery word:</translation>
    </message>
    <message>
        <source>Hint:</source>
        <translation>Hint:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>client::StatusBar</name>
    <message>
        <source>encrypted</source>
        <translation>encrypted</translation>
    </message>
    <message>
        <source>not encrypted</source>
        <translation>not encrypted</translation>
    </message>
</context>
<context>
    <name>client::WhoIsDialog</name>
    <message>
        <source>Who Is?</source>
        <translation>Who Is?</translation>
    </message>
    <message>
        <source>Who Is ?</source>
        <translation>Who is?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
