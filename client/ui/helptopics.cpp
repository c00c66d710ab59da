// The text of the client's built-in help. One entry per topic; the help
// contexts are the numbers the windows and controls carry for F1.

#include "helptopics.h"

#include <QCoreApplication>

namespace client {

namespace {

// Builds one topic from untranslated source strings. Each string is looked up in the "HelpTopics"
// translation context, the same context the QT_TRANSLATE_NOOP marks use. If either name changes,
// every lookup misses and the English source is shown instead.
HelpTopic topic(int context, const char *title, const char *keywords, const char *html)
{
    // In the language the program runs in; the marks below let lupdate
    // find the words.
    const auto text = [](const char *source) { return QCoreApplication::translate("HelpTopics", source); };
    // The braces fill HelpTopic in its declared order: context, title, keywords, html.
    return {context, text(title), text(keywords), text(html)};
}

// The list order is the order of the contents, and each topic's position is the number HelpWindow
// stores in its items and in m_current. Inserting or moving an entry therefore changes which page
// those numbers open, and showFinder opens position 0 first. The nonzero contexts here are all
// distinct (5, 1, 14, 6, 8, 11, 9, 10, 12), so each one reaches exactly one page. The three topics
// carrying 0 are reached only through the contents and the index.
QList<HelpTopic> makeTopics()
{
    // Keywords are split on ';' and each becomes one index entry. For example,
    // "start;overview;welcome;server;connect" gives five entries, each followed by the title in
    // parentheses. Each html string is one translatable unit, tags included, so a translation has
    // to keep the markup. The keys and commands it describes are only text here; nothing in this
    // list binds them.
    return {
        topic(0, QT_TRANSLATE_NOOP("HelpTopics", "Welcome to Zem Chatting"),
              QT_TRANSLATE_NOOP("HelpTopics", "start;overview;welcome;server;connect"),
              QT_TRANSLATE_NOOP("HelpTopics",
                  "<h2>Welcome to Zem Chatting</h2>"
                  "<p>Zem Chatting is a chat program for a local network. One person runs the chat server; "
                  "everybody else runs this client and connects to it.</p>"
                  "<ol><li>Press <b>Connect</b> (File menu, Ctrl+O, or the first toolbar button).</li>"
                  "<li>Type your name, a nickname and the server's host name or address, then press OK.</li>"
                  "<li>Type in the line under the chat and press Enter to talk to everybody.</li></ol>"
                  "<p>The list on the right shows who is online. Right-click a nick there for private messages, "
                  "who-is queries and sending files.</p>")),
        topic(5, QT_TRANSLATE_NOOP("HelpTopics", "Connecting to a server"),
              QT_TRANSLATE_NOOP("HelpTopics", "connect;registration;name;nickname;host;Required field missing"),
              QT_TRANSLATE_NOOP("HelpTopics",
                  "<h2>Connection and Registration</h2>"
                  "<p><b>Enter Your Name</b>: your real name; others see it when they ask who you are.</p>"
                  "<p><b>NickName</b>: the name shown in the chat, at most 15 characters.</p>"
                  "<p><b>Host Name</b>: the computer that runs the chat server, by name or by address "
                  "such as 192.168.1.10.</p>"
                  "<p>Name and nickname must not be empty, or the box <i>Required field missing</i> appears. "
                  "If the server cannot be reached, a red line in the chat says why.</p>"
                  "<p>To leave, use <b>Disconnect</b> (Ctrl+D); to end the program, <b>Exit</b>.</p>")),
        topic(1, QT_TRANSLATE_NOOP("HelpTopics", "The input line and its commands"),
              QT_TRANSLATE_NOOP("HelpTopics",
                  "input line;commands;/nick;/pm;/msg;/whois;/game;/score;/q;/help;"
                  "/moderator;chat"),
              QT_TRANSLATE_NOOP("HelpTopics",
                  "<h2>The input line</h2>"
                  "<p>Type a line and press Enter: everybody in the chat sees it after your nick. "
                  "A line that starts with a command word does something else instead:</p>"
                  "<table border='0' cellspacing='4'>"
                  "<tr><td><b>/nick</b> <i>newnick</i></td><td>change your nickname</td></tr>"
                  "<tr><td><b>/pm</b> <i>nick</i>! <i>message</i></td><td>private message; note the <b>!</b> "
                  "right after the nick</td></tr>"
                  "<tr><td><b>/msg</b> <i>nick message</i></td><td>private message, the same without the "
                  "<b>!</b></td></tr>"
                  "<tr><td><b>/whois</b> <i>nick</i></td><td>show the name and computer behind a nick</td></tr>"
                  "<tr><td><b>/game</b></td><td>open the word game dialog</td></tr>"
                  "<tr><td><b>/score</b></td><td>show how many games you have won since you connected</td></tr>"
                  "<tr><td><b>/moderator</b></td><td>ask for the moderator password</td></tr>"
                  "<tr><td><b>/help</b></td><td>list these commands in the chat</td></tr>"
                  "<tr><td><b>/q</b></td><td>leave the server</td></tr></table>"
                  "<p>Command words may be typed in any letter case and stand alone: <b>/quiet</b> is no "
                  "<b>/q</b>. A line that starts with <b>/</b> but no command is not sent (a red line says so); "
                  "to send a line that starts with <b>/</b>, type two: <b>//</b>. Nicks are matched without "
                  "regard to the letters' case, but are sent as you type them.</p>"
                  "<p>A line that cannot be sent (no connection, a mistyped command, an unknown nick, on the old "
                  "legacy port characters outside Windows-1252) stays in the input line for you to correct.</p>")),
        topic(14, QT_TRANSLATE_NOOP("HelpTopics", "The online users list"),
              QT_TRANSLATE_NOOP("HelpTopics", "online users;list;right click;pop-up menu;double-click;kick;send file"),
              QT_TRANSLATE_NOOP("HelpTopics",
                  "<h2>Online Users</h2>"
                  "<p>The list shows the nick of every user on the server, in the order they came.</p>"
                  "<p><b>Double-click</b> a nick to write a private message to that user.</p>"
                  "<p><b>Right-click</b> for the pop-up menu:</p>"
                  "<ul><li><b>Private Message</b>: the message dialog with the nick filled in.</li>"
                  "<li><b>Who Is</b>: asks the server at once who the selected user is; the answer appears "
                  "in the chat in magenta.</li>"
                  "<li><b>Send File</b>: the Send File dialog with the nick filled in.</li>"
                  "<li><b>Kick</b>: the moderator menu with the nick filled in.</li></ul>"
                  "<p>Select a nick first: with nothing selected these commands fill nothing in and send "
                  "nothing.</p>")),
        topic(6, QT_TRANSLATE_NOOP("HelpTopics", "Changing your nickname"),
              QT_TRANSLATE_NOOP("HelpTopics", "nickname;change nick;is currently used;Ctrl+N"),
              QT_TRANSLATE_NOOP("HelpTopics",
                  "<h2>Change Nickname</h2>"
                  "<p>Type the new nickname and press OK (or Enter). Everybody sees "
                  "<i>old is now known as \" new \"</i>.</p>"
                  "<p>A nickname already used by somebody online, your own included, is refused with the box "
                  "<i>is currently used</i>; letters are compared without regard to case, so <i>Bob</i> and "
                  "<i>bob</i> are the same nick. Abort closes the dialog.</p>"
                  "<p>The same can be done with <b>/nick</b> <i>newnick</i> in the input line.</p>")),
        topic(8, QT_TRANSLATE_NOOP("HelpTopics", "Private messages"),
              QT_TRANSLATE_NOOP("HelpTopics", "private message;pm;does not exist;Ctrl+M"),
              QT_TRANSLATE_NOOP("HelpTopics",
                  "<h2>Private Message</h2>"
                  "<p>Type the nick of an online user and the message, then press OK. Only that user sees it; "
                  "your chat shows <i>Message Sent to</i> and the nick in crimson.</p>"
                  "<p>A nick that is not online gives the box <i>does not exist</i> and nothing is sent.</p>"
                  "<p>Quicker: double-click the nick in the online list, or type "
                  "<b>/pm</b> <i>nick</i>! <i>message</i>.</p>")),
        topic(11, QT_TRANSLATE_NOOP("HelpTopics", "Who is behind a nick"),
              QT_TRANSLATE_NOOP("HelpTopics", "who is;whois;name;host;does not exist;Ctrl+W"),
              QT_TRANSLATE_NOOP("HelpTopics",
                  "<h2>Who Is?</h2>"
                  "<p>Type a nick and press OK. The server answers with the user's name (<i>Nama User</i>) and "
                  "computer (<i>Local Host</i>), shown in the chat in magenta.</p>"
                  "<p>A nick that is not online gives the box <i>does not exist</i>. From the online list's "
                  "pop-up menu, <b>Who Is</b> asks at once without this dialog.</p>")),
        topic(9, QT_TRANSLATE_NOOP("HelpTopics", "The word game"),
              QT_TRANSLATE_NOOP("HelpTopics", "game;word game;mystery words;hint;score;answer;Ctrl+G"),
              QT_TRANSLATE_NOOP("HelpTopics",
                  "<h2>The word game</h2>"
                  "<p>Anybody can pose a puzzle: open <b>Game</b> (Ctrl+G or <b>/game</b>), type one or more "
                  "mystery words and a hint, and press OK. Everybody sees the letters of each word shuffled, "
                  "with your hint.</p>"
                  "<p>To answer, type the words in the input line and press Enter. The first correct answer wins, "
                  "everybody is told who won, and the winner's score goes up by one; <b>/score</b> shows yours.</p>"
                  "<p>Only one game runs at a time: while one runs, a new puzzle is refused. At most 10 words, "
                  "each of at most 100 letters.</p>")),
        topic(10, QT_TRANSLATE_NOOP("HelpTopics", "Sending files"),
              QT_TRANSLATE_NOOP("HelpTopics", "send file;file transfer;accept;decline;cancel transfer;port 6711;Ctrl+Shift+F"),
              QT_TRANSLATE_NOOP("HelpTopics",
                  "<h2>Send File</h2>"
                  "<p>Open <b>Send File</b> from the Tools menu (Ctrl+Shift+F), the toolbar or the online list's "
                  "pop-up menu.</p>"
                  "<p>Type the nick of the receiver, choose the file with <b>Browse...</b> (or double-click the "
                  "file field) and press OK. The receiver is asked whether to accept.</p>"
                  "<p>When the offer is accepted, the file goes straight from your computer to the receiver's "
                  "over TCP port 6711; one line in the chat shows how far it is and how fast, on both sides. "
                  "The receiver chooses where to save it, and the offered file's extension is added to the name.</p>"
                  "<p><b>Cancel Transfer</b> (Tools menu) ends a running transfer on either side; nothing of the "
                  "file is kept. An accepted file that does not start within 60 seconds, or that moves slower "
                  "than 4 KiB a second, is dropped.</p>"
                  "<p>A firewall that blocks port 6711 on the receiving computer stops the transfer.</p>")),
        topic(12, QT_TRANSLATE_NOOP("HelpTopics", "Moderation"),
              QT_TRANSLATE_NOOP("HelpTopics", "moderator;kick;topic;freeze;password;ghost nick;Ctrl+Alt+M"),
              QT_TRANSLATE_NOOP("HelpTopics",
                  "<h2>Moderation</h2>"
                  "<p><b>Kick and Topic</b> (Tools menu, Ctrl+Shift+M) lets any connected user kick a user, "
                  "with a reason, and set the topic shown above the chat.</p>"
                  "<p>To become a moderator, type <b>/moderator</b> while the server's moderator mode is on, "
                  "and enter the moderator password. A moderator gets <b>Moderator Tools</b> "
                  "(Ctrl+Alt+M, or the button right of the topic) that can also freeze a user, make another "
                  "user moderator, act under a hidden identity and take a ghost nick. The arrow beside a "
                  "nick field picks the nick from the users online.</p>"
                  "<p>A moderator cannot be kicked or frozen: the attempt only shows a warning.</p>")),
        topic(0, QT_TRANSLATE_NOOP("HelpTopics", "Menus, toolbar and keys"),
              QT_TRANSLATE_NOOP("HelpTopics", "keys;shortcuts;menu;toolbar;clipboard;cut;copy;paste;save chat;find;search;zoom;text size"),
              QT_TRANSLATE_NOOP("HelpTopics",
                  "<h2>Menus, toolbar and keys</h2>"
                  "<table border='0' cellspacing='4'>"
                  "<tr><td>Ctrl+O / Ctrl+D</td><td>Connect / Disconnect</td></tr>"
                  "<tr><td>Ctrl+S</td><td>Save Chat</td></tr>"
                  "<tr><td>Ctrl+X, Ctrl+C, Ctrl+P</td><td>cut, copy, paste (always available)</td></tr>"
                  "<tr><td>Ctrl+V</td><td>paste, while connected</td></tr>"
                  "<tr><td>Ctrl+M</td><td>Private Message</td></tr>"
                  "<tr><td>Ctrl+N</td><td>Change Nickname</td></tr>"
                  "<tr><td>Ctrl+W</td><td>Who Is</td></tr>"
                  "<tr><td>Ctrl+G</td><td>Game</td></tr>"
                  "<tr><td>Ctrl+F</td><td>Find in the chat: Enter next, Shift+Enter previous, Esc closes</td></tr>"
                  "<tr><td>Ctrl+Shift+F</td><td>Send File</td></tr>"
                  "<tr><td>Ctrl++ / Ctrl+- / Ctrl+0</td><td>larger, smaller, usual text in the chat and the input "
                  "line (View menu; Ctrl and the mouse wheel too), remembered</td></tr>"
                  "<tr><td>F1</td><td>help on the window or field you are in</td></tr></table>"
                  "<p><b>Copy</b> takes the text selected in the input line, or else the text selected in the "
                  "chat. <b>Cut</b> and <b>Paste</b> work on the input line. Right-click the window for the same "
                  "three commands.</p>")),
        topic(0, QT_TRANSLATE_NOOP("HelpTopics", "Saving the chat"),
              QT_TRANSLATE_NOOP("HelpTopics", "save chat;transcript;txt;overwrite;Cannot create file"),
              QT_TRANSLATE_NOOP("HelpTopics",
                  "<h2>Save Chat</h2>"
                  "<p><b>File, Save Chat</b> (Ctrl+S) writes the chat as a plain text file, one chat line per "
                  "line, without colours. A name typed without extension gets <i>.txt</i>.</p>"
                  "<p>An existing file is replaced only after you answer Yes to <i>OK to overwrite</i>. "
                  "If the file cannot be written, <i>Cannot create file</i> says so and nothing is lost.</p>"
                  "<p>The file is UTF-8 text with Windows line ends, so every script and emoji is kept as it was "
                  "shown.</p>")),
    };
}

} // namespace

// Builds the list afresh on each call, translating as it goes, so the text follows the language
// installed at the time of the call. HelpWindow calls it again for every page shown and every
// index refill, though it reads the contents titles only once, when the window is built.
QList<HelpTopic> helpTopics()
{
    return makeTopics();
}

} // namespace client
