// Moderation and the word game between real clients: the headless server runs
// as its own process, four clients' main windows run offscreen in this
// process and are driven through their controls (dialog fields, buttons,
// menu items and the input line).

#include "chatview.h"
#include "clientsocket.h"
#include "clientwindowdriver.h"
#include "mainwindow.h"
#include "moderatorlogindialog.h"
#include "moderatortoolsdialog.h"
#include "connectdialog.h"
#include "startgamedialog.h"
#include "kicktopicdialog.h"
#include "headlessserver.h"
#include "rawclient.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

constexpr int Timeout = 15000;

struct Participant : ClientWindowDriver
{
    using ClientWindowDriver::ClientWindowDriver;

    int online() const { return window->onlineList->count(); }
    bool connected() const { return session->socket().isConnected(); }
    const client::ClientState &state() const { return session->core().state(); }
    bool moderatorItemsShown() const
    {
        return window->moderatorToolsItem->isVisible() && window->moderatorToolsItem->isEnabled() && !window->moderatorToolsButton->isHidden()
               && window->moderatorToolsButton->isEnabled();
    }
    bool moderatorItemsHidden() const
    {
        return !window->moderatorToolsItem->isVisible() && !window->moderatorToolsItem->isEnabled() && window->moderatorToolsButton->isHidden()
               && !window->moderatorToolsButton->isEnabled();
    }
};

// The lines that follow `first` in a participant's chat view.
QStringList linesFrom(const Participant &p, const QString &first, int count)
{
    const QStringList all = p.lines();
    const qsizetype at = all.lastIndexOf(first);
    return at < 0 ? QStringList() : all.mid(at, count);
}

} // namespace

class TestModerationEndToEnd : public QObject
{
    Q_OBJECT

private:
    HeadlessServer server{{{QStringLiteral("CHATSERVER_INITIAL_MODERATOR_PASSWORD"), QStringLiteral("Mod-Pass")}}};

    void operatorCommand(const char *line) { server.command(QByteArray(line)); }

    // As the program runs: the framed port inside TLS, the server's
    // certificate trusted by the fingerprint it printed, so that the
    // moderator password goes without a question.
    std::unique_ptr<Participant> makeParticipant(const QString &name, const QString &nick)
    {
        client::ClientOptions o = ClientWindowDriver::options(server.port(), 0, server.framedPort());
        o.tls = true;
        o.trustFingerprint = fingerprint();
        auto p = std::make_unique<Participant>(o);
        p->name = name;
        p->nick = nick;
        p->window->show();
        return p;
    }
    QString fingerprint()
    {
        if (!server.waitForOutput("certificate fingerprint "))
            return QString();
        const QByteArray out = server.output();
        const qsizetype at = out.indexOf("certificate fingerprint ") + qsizetype(sizeof "certificate fingerprint ") - 1;
        return QString::fromLatin1(out.mid(at, 7 + 64));
    }

    // Fills the registration dialog and presses OK.
    static void join(Participant &p)
    {
        p.window->connectButton->click();
        client::ConnectDialog *connectDialog = p.window->connectDialog();
        connectDialog->nameField->setText(p.name);
        connectDialog->nickField->setText(p.nick);
        connectDialog->hostField->setText(QStringLiteral("127.0.0.1"));
        QTest::mouseClick(connectDialog->okButton, Qt::LeftButton);
    }

    static void type(Participant &p, const QString &line)
    {
        p.window->inputLine()->setText(line);
        QTest::keyClick(p.window->inputLine(), Qt::Key_Return);
    }

    // The framed transport's moderator password: the one the server made.
    QString framedPassword() const { return QString::fromUtf8(server.framedModeratorPassword()); }

    static void setText(QLineEdit *edit, const QString &text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(server.start({}, Timeout), "chatserver --headless did not start");
    }

    void cleanupTestCase() { server.kill(); }

    void moderationAndGame()
    {
        auto ann = makeParticipant(QStringLiteral("Ann"), QStringLiteral("ann"));
        auto bob = makeParticipant(QStringLiteral("Bob"), QStringLiteral("bob"));
        auto carl = makeParticipant(QStringLiteral("Carl"), QStringLiteral("carl"));
        auto dan = makeParticipant(QStringLiteral("Dan"), QStringLiteral("dan"));
        const QList<Participant *> all{ann.get(), bob.get(), carl.get(), dan.get()};
        for (int i = 0; i < all.size(); ++i) {
            join(*all[i]);
            QTRY_COMPARE_WITH_TIMEOUT(all[i]->online(), i + 1, Timeout);
        }
        for (Participant *p : all) {
            QTRY_COMPARE_WITH_TIMEOUT(p->online(), 4, Timeout);
            QVERIFY(p->moderatorItemsHidden());
            // Framed, nobody a moderator yet: the Moderator Menu is not offered.
            QVERIFY(!p->window->kickTopicItem->isEnabled() && !p->window->kickTopicItem->isVisible());
        }

        // The operator switches moderator mode off and on: every client follows.
        operatorCommand("mode off");
        for (Participant *p : all) {
            QTRY_VERIFY_WITH_TIMEOUT(!p->state().ModeratorMode, Timeout);
            QVERIFY(p->hasLine(QStringLiteral("Moderator mode is off")));
        }
        // Off, "/moderator" is refused where it was typed and reaches nobody.
        type(*ann, QStringLiteral("/moderator"));
        QCOMPARE(ann->window->inputLine()->text(), QStringLiteral("/moderator"));
        QCOMPARE(ann->lines().last(), QStringLiteral("Moderator mode is off"));
        QVERIFY(!ann->window->moderatorLoginDialog()->isVisible());
        operatorCommand("mode on");
        for (Participant *p : all) {
            QTRY_VERIFY_WITH_TIMEOUT(p->state().ModeratorMode, Timeout);
            QVERIFY(p->hasLine(QStringLiteral("Moderator mode is on: type /moderator to become a moderator")));
        }
        for (Participant *p : all)
            QVERIFY(!p->hasLine(QStringLiteral("<ann> /moderator")));

        // ann becomes moderator with the framed password, which the server
        // checks: on the framed transport no client ever holds it. The legacy
        // password, which every legacy connection is sent, is refused there.
        for (Participant *p : all)
            QVERIFY(p->state().ModeratorPassword.isEmpty());
        type(*ann, QStringLiteral("/Moderator"));
        client::ModeratorLoginDialog *moderatorLoginDialog = ann->window->moderatorLoginDialog();
        QVERIFY(moderatorLoginDialog->isVisible());
        setText(moderatorLoginDialog->passwordField, QStringLiteral("Mod-Pass"));
        moderatorLoginDialog->okButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(ann->boxes, QStringList{QStringLiteral("Password anda salah")}, Timeout);
        QVERIFY(moderatorLoginDialog->isVisible());
        setText(moderatorLoginDialog->passwordField, framedPassword());
        moderatorLoginDialog->okButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(!moderatorLoginDialog->isVisible(), Timeout);
        QVERIFY(ann->moderatorItemsShown());
        QVERIFY(ann->state().IsModerator);

        // ann kicks bob from ModeratorToolsDialog, naming herself; bob comes back at once.
        ann->window->moderatorToolsButton->click();
        client::ModeratorToolsDialog *moderatorToolsDialog = ann->window->moderatorToolsDialog();
        QVERIFY(moderatorToolsDialog->isVisible());
        QCOMPARE(moderatorToolsDialog->kickStatusItems->checkedId(), -1);
        setText(moderatorToolsDialog->kickNickField, QStringLiteral("BOB"));
        setText(moderatorToolsDialog->reasonField, QStringLiteral("spam"));
        moderatorToolsDialog->kickButton->click();
        QCOMPARE(ann->boxes.last(), QStringLiteral("Enter your status"));
        moderatorToolsDialog->kickStatusItems->button(0)->click();
        moderatorToolsDialog->kickButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(!bob->connected(), Timeout);
        QCOMPARE(linesFrom(*bob, QStringLiteral("Anda di kick oleh ann"), 2),
                 (QStringList{QStringLiteral("Anda di kick oleh ann"), QStringLiteral("spam")}));
        QVERIFY(bob->window->isEnabled());
        // On the framed transport the others hear it as a kick, not a quit,
        // and ann is told hers went out.
        for (Participant *p : {ann.get(), carl.get(), dan.get()})
            QTRY_VERIFY_WITH_TIMEOUT(p->hasLine(QStringLiteral("bob was removed by ann: spam")), Timeout);
        for (Participant *p : {ann.get(), carl.get(), dan.get()})
            QVERIFY(!p->hasLine(QStringLiteral("bob has quit")));
        QVERIFY(ann->hasLine(QStringLiteral("Kick sent to bob")));
        bob->window->connectButton->click();
        bob->window->connectDialog()->okButton->click();
        for (Participant *p : all)
            QTRY_COMPARE_WITH_TIMEOUT(p->online(), 4, Timeout);
        QTRY_COMPARE_WITH_TIMEOUT(bob->state().MyIndex, quint8(3), Timeout);

        // ann freezes carl, hidden: whatever sends is off for good in carl's
        // window; saving the chat and leaving are not.
        setText(moderatorToolsDialog->freezeNickField, QStringLiteral("carl"));
        moderatorToolsDialog->freezeStatusItems->button(1)->click();
        moderatorToolsDialog->freezeButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(!carl->window->inputLine()->isEnabled(), Timeout);
        QVERIFY(!carl->window->connectItem->isEnabled());
        QVERIFY(carl->window->saveChatItem->isEnabled());
        QVERIFY(carl->window->exitItem->isEnabled());
        QVERIFY(carl->hasLine(QStringLiteral("Anda di Frezze oleh ???")));
        QVERIFY(!carl->connected());
        for (Participant *p : {ann.get(), bob.get(), dan.get()})
            QTRY_COMPARE_WITH_TIMEOUT(p->online(), 3, Timeout);

        // ann sets the topic from KickTopicDialog, which every connected user reaches.
        ann->window->kickTopicItem->trigger();
        client::KickTopicDialog *kickTopicDialog = ann->window->kickTopicDialog();
        QVERIFY(kickTopicDialog->isVisible());
        setText(kickTopicDialog->topicField, QStringLiteral("release day"));
        kickTopicDialog->topicButton->click();
        for (Participant *p : {ann.get(), bob.get(), dan.get()}) {
            QTRY_COMPARE_WITH_TIMEOUT(p->window->topicLabel->text(), QStringLiteral("release day"), Timeout);
            QCOMPARE(linesFrom(*p, QStringLiteral("Topic :release day"), 2),
                     (QStringList{QStringLiteral("Topic :release day"), QStringLiteral("Set by :ann")}));
        }

        // ann makes dan moderator; a kick aimed at dan then only warns him.
        setText(moderatorToolsDialog->moderatorNickField, QStringLiteral("Dan"));
        moderatorToolsDialog->setModeratorButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(dan->hasLine(QStringLiteral("You were set moderator by ann")), Timeout);
        QVERIFY(dan->moderatorItemsShown());
        const QStringList annNicks{QStringLiteral("ann"), QStringLiteral("dan"), QStringLiteral("bob")};
        QStringList shown;
        for (int i = 0; i < ann->window->onlineList->count(); ++i)
            shown.append(ann->window->onlineList->item(i)->text());
        QCOMPARE(shown, annNicks);
        ann->window->onlineList->setCurrentRow(1);
        ann->window->listKickItem->trigger();
        QCOMPARE(kickTopicDialog->kickNickField->text(), QStringLiteral("dan"));
        setText(kickTopicDialog->reasonField, QStringLiteral("try"));
        kickTopicDialog->kickButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(dan->boxes, QStringList{QStringLiteral("You want to be kicked by ann")}, Timeout);
        QVERIFY(dan->connected());
        QVERIFY(dan->window->isEnabled());

        // A word game: bob starts it, ann is refused, dan wins.
        bob->window->gameButton->click();
        client::StartGameDialog *bobGame = bob->window->startGameDialog();
        QVERIFY(bobGame->isVisible());
        setText(bobGame->wordsField, QStringLiteral("big cat"));
        setText(bobGame->hintField, QStringLiteral("pets"));
        bobGame->okButton->click();
        QVERIFY(!bobGame->isVisible());
        for (Participant *p : {ann.get(), bob.get(), dan.get()}) {
            QTRY_VERIFY_WITH_TIMEOUT(p->hasLine(QStringLiteral("by : bob")), Timeout);
            const QStringList game = linesFrom(*p, QStringLiteral("Word Game Started"), 5);
            QCOMPARE(game.size(), 5);
            QCOMPARE(game[1], QStringLiteral("Question : "));
            QCOMPARE(game[2].size(), 8);
            QCOMPARE(game[3], QStringLiteral("Hint : pets"));
            QCOMPARE(p->state().GameAnswer, QByteArray("big cat"));
        }
        type(*ann, QStringLiteral("/game now"));
        client::StartGameDialog *annGame = ann->window->startGameDialog();
        QVERIFY(annGame->isVisible());
        setText(annGame->wordsField, QStringLiteral("ox"));
        setText(annGame->hintField, QStringLiteral("farm"));
        annGame->okButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(ann->hasLine(QStringLiteral("please try again later...")), Timeout);
        QVERIFY(!bob->hasLine(QStringLiteral("please try again later...")));
        type(*dan, QStringLiteral("BIG CAT"));
        for (Participant *p : {ann.get(), bob.get(), dan.get()}) {
            QTRY_VERIFY_WITH_TIMEOUT(p->hasLine(QStringLiteral("Winner : dan")), Timeout);
            QCOMPARE(linesFrom(*p, QStringLiteral("Correct Answer : BIG CAT"), 2),
                     (QStringList{QStringLiteral("Correct Answer : BIG CAT"), QStringLiteral("Winner : dan")}));
        }
        type(*dan, QStringLiteral("/score"));
        QCOMPARE(dan->lines().last(), QStringLiteral("Your Score : 1"));
        QCOMPARE(dan->window->chatView->colours().last(), QColor(0x00, 0x00, 0xFF)); // blue

        // Moderator mode off: the moderators lose their items.
        operatorCommand("mode off");
        for (Participant *p : {ann.get(), dan.get()}) {
            QTRY_VERIFY_WITH_TIMEOUT(!p->state().IsModerator, Timeout);
            QVERIFY(p->moderatorItemsHidden());
        }
        // ModeratorToolsDialog stays open and usable.
        QVERIFY(moderatorToolsDialog->isVisible());

        for (Participant *p : {ann.get(), bob.get(), dan.get()})
            type(*p, QStringLiteral("/q"));
        for (Participant *p : all)
            QVERIFY(!p->connected());
        QCOMPARE(ann->boxes, (QStringList{QStringLiteral("Password anda salah"), QStringLiteral("Enter your status")}));
        QVERIFY(bob->boxes.isEmpty());
        QVERIFY(carl->boxes.isEmpty());
    }

    // Framed clients that are not moderators cannot kick or speak as
    // someone else; one that logged in can kick; a legacy client in the same
    // room gets the legacy password and is relayed as it always was.
    void framedRightsBesideALegacyClient()
    {
        operatorCommand("mode on"); // the test before ends with it off
        auto eve = makeParticipant(QStringLiteral("Eve"), QStringLiteral("eve"));
        auto max = makeParticipant(QStringLiteral("Max"), QStringLiteral("max"));
        auto leo = std::make_unique<Participant>(QStringLiteral("Leo"), QStringLiteral("leo"), server.port());
        const QList<Participant *> all{eve.get(), max.get(), leo.get()};
        for (int i = 0; i < all.size(); ++i) {
            join(*all[i]);
            QTRY_COMPARE_WITH_TIMEOUT(all[i]->online(), i + 1, Timeout);
        }
        for (Participant *p : all)
            QTRY_COMPARE_WITH_TIMEOUT(p->online(), 3, Timeout);
        QCOMPARE(eve->session->socket().transport(), chat::Transport::Framed);
        QCOMPARE(leo->session->socket().transport(), chat::Transport::Legacy);
        QVERIFY(eve->state().ModeratorPassword.isEmpty());
        QCOMPARE(leo->state().ModeratorPassword, QByteArray("Mod-Pass"));

        // eve, not a moderator, is not offered the kick and topic dialog on
        // the framed transport; leo, on the legacy port, is.
        QVERIFY(!eve->window->kickTopicItem->isVisible() && !eve->window->kickTopicItem->isEnabled());
        QVERIFY(!eve->window->listKickItem->isVisible());
        QVERIFY(leo->window->kickTopicItem->isVisible() && leo->window->kickTopicItem->isEnabled());
        // A client that opens it all the same is refused by the server: leo stays.
        eve->window->showDialog(client::Dialog::KickTopic);
        client::KickTopicDialog *eveKick = eve->window->kickTopicDialog();
        setText(eveKick->kickNickField, QStringLiteral("leo"));
        setText(eveKick->reasonField, QStringLiteral("bye"));
        eveKick->kickButton->click();
        setText(eveKick->topicField, QStringLiteral("eve rules"));
        eveKick->topicButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(eve->lines().count(QStringLiteral("Only moderators can do that")), 2, Timeout);
        // A line after them arrives after them, so nothing else came.
        type(*eve, QStringLiteral("still here"));
        for (Participant *p : all)
            QTRY_VERIFY_WITH_TIMEOUT(p->hasLine(QStringLiteral("<eve> still here")), Timeout);
        QVERIFY(leo->connected());
        QVERIFY(!leo->hasLine(QStringLiteral("Anda di kick oleh eve")));
        for (Participant *p : all)
            QVERIFY(!p->hasLine(QStringLiteral("Topic :eve rules")));

        // A framed program that puts another nick in front of its line is
        // refused too; a legacy one is relayed as ever.
        RawClient spoofer(RawClient::Wire::Framed);
        QVERIFY(spoofer.connectTo(server.framedPort()));
        QVERIFY(spoofer.expect(wire("5" F4 "3" A7)));
        spoofer.send(wire("1" F4 "zed" GR "Zed" BG "raw"));
        spoofer.send(wire("2" F4 "<leo> I am leo"));
        QVERIFY(spoofer.expect(wire("4" F4 "eve" A7 "max" A7 "leo" A7 "zed" A7)));
        // The room's topic, set in the test before, reaches the framed newcomer.
        QVERIFY(spoofer.expect(wire("35" F4 "ann" A7 "release day")));
        QVERIFY(spoofer.expect(wire("27" F4 "2")));
        QVERIFY(server.waitForOutput("(zed): Say refused"));
        // A flood of kicks from it: each refused, one log line for all of it
        // (its refused line above already had this minute's), and the room
        // goes on.
        QByteArray flood;
        for (int i = 0; i < 2000; ++i)
            flood += RawClient::frame(chat::toLegacy(wire("7" F4 "3" A7 "leo" E6 "x")));
        spoofer.sendRaw(flood);
        for (int i = 0; i < 2000; ++i)
            QVERIFY(spoofer.expect(wire("27" F4 "7")));
        // The log is in order: once the users are listed, every line of the
        // flood would be there.
        qsizetype listed = server.output().size();
        operatorCommand("users");
        QVERIFY(server.waitForOutput("users: ", listed));
        QCOMPARE(server.output().count("(zed): "), 1);
        type(*leo, QStringLiteral("hello from the old port"));
        for (Participant *p : all)
            QTRY_VERIFY_WITH_TIMEOUT(p->hasLine(QStringLiteral("<leo> hello from the old port")), Timeout);
        for (Participant *p : all)
            QVERIFY(!p->hasLine(QStringLiteral("<leo> I am leo")));

        // max logs in and kicks eve.
        type(*max, QStringLiteral("/moderator"));
        setText(max->window->moderatorLoginDialog()->passwordField, framedPassword());
        max->window->moderatorLoginDialog()->okButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(max->state().IsModerator, Timeout);
        QVERIFY(max->moderatorItemsShown());
        const qsizetype from = server.output().size();
        operatorCommand("users");
        QVERIFY(server.waitForOutput("eve\tEve\t", from));
        QVERIFY(server.waitForOutput("moderator: yes\tframed", from));
        QVERIFY(server.waitForOutput("moderator: no\tframed", from));
        QVERIFY(server.waitForOutput("moderator: unknown\tlegacy", from));
        max->window->kickTopicItem->trigger();
        client::KickTopicDialog *maxKick = max->window->kickTopicDialog();
        setText(maxKick->kickNickField, QStringLiteral("eve"));
        setText(maxKick->reasonField, QStringLiteral("enough"));
        maxKick->kickButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(!eve->connected(), Timeout);
        QCOMPARE(linesFrom(*eve, QStringLiteral("Anda di kick oleh max"), 2),
                 (QStringList{QStringLiteral("Anda di kick oleh max"), QStringLiteral("enough")}));

        // The legacy client checks the password itself, as ever.
        type(*leo, QStringLiteral("/moderator"));
        setText(leo->window->moderatorLoginDialog()->passwordField, QStringLiteral("Mod-Pass"));
        leo->window->moderatorLoginDialog()->okButton->click();
        QVERIFY(leo->state().IsModerator);
        QVERIFY(leo->boxes.isEmpty());
        QVERIFY(max->boxes.isEmpty());

        // A moderator who reconnects is logged in again without a word, and
        // the server relays its kick at once (leo, a moderator in its own
        // client, is only warned).
        const qsizetype beforeQuit = server.output().size();
        type(*max, QStringLiteral("/q"));
        QVERIFY(!max->connected());
        // The legacy client takes one read for one message: give it time to
        // read the Left before the Joined comes.
        QVERIFY(server.waitForOutput(" quit; connections: 2", beforeQuit));
        QTest::qWait(300);
        const qsizetype beforeRejoin = server.output().size();
        join(*max);
        QTRY_COMPARE_WITH_TIMEOUT(max->online(), 3, Timeout);
        QVERIFY(server.waitForOutput("(max) logged in as moderator", beforeRejoin));
        QVERIFY(max->state().IsModerator);
        setText(maxKick->kickNickField, QStringLiteral("leo"));
        maxKick->kickButton->click();
        // (On a busy machine the legacy client may still read two notices
        // as one and say so in a box of its own, as legacy clients do.)
        QTRY_VERIFY_WITH_TIMEOUT(leo->boxes.contains(QStringLiteral("You want to be kicked by max")), Timeout);
        QVERIFY(leo->connected());
        QVERIFY(max->boxes.isEmpty());
        QVERIFY(!max->hasLine(QStringLiteral("Only moderators can do that")));

        for (Participant *p : {max.get(), leo.get()})
            type(*p, QStringLiteral("/q"));
    }
};

QTEST_MAIN(TestModerationEndToEnd)
#include "tst_moderationendtoend.moc"
