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
    <name>client::AboutDialog</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Zem Chatting Program</source>
        <translation>Zem Chatting Program</translation>
    </message>
    <message>
        <source>Free to use and to share on your own network.</source>
        <translation>Free to use and to share on your own network.</translation>
    </message>
    <message>
        <source>Written by the Zem Chatting developers.</source>
        <translation>Written by the Zem Chatting developers.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
        <translation>(14 characters at most)</translation>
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
</context>
<context>
    <name>client::HelpWindow</name>
    <message>
        <source>Zem Chatting Help</source>
        <translation>Zem Chatting Help</translation>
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
    <message>
        <source>Cannot find the help file %1. The built-in help is shown instead.</source>
        <translation>Cannot find the help file %1. The built-in help is shown instead.</translation>
    </message>
</context>
<context>
    <name>client::KickTopicDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Moderator Menu</source>
        <translation>Moderator Menu</translation>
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
        <source>Private message</source>
        <translation>Private message</translation>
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
        <translation>Chat Client</translation>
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
        <source>&amp;Moderator Menu</source>
        <translation>&amp;Moderator Menu</translation>
    </message>
    <message>
        <source>Moderator Menu</source>
        <translation>Moderator Menu</translation>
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
        <source>Moderator Menu</source>
        <translation>Moderator Menu</translation>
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
</context>
<context>
    <name>client::NickDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
