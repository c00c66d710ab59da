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

    int online() const { return window->ListBox1->count(); }
    bool connected() const { return session->socket().isConnected(); }
    const client::ClientState &state() const { return session->core().state(); }
    bool moderatorItemsShown() const
    {
        return window->Modmenu1->isVisible() && window->Modmenu1->isEnabled() && !window->SpeedButton11->isHidden()
               && window->SpeedButton11->isEnabled();
    }
    bool moderatorItemsHidden() const
    {
        return !window->Modmenu1->isVisible() && !window->Modmenu1->isEnabled() && window->SpeedButton11->isHidden()
               && !window->SpeedButton11->isEnabled();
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

    std::unique_ptr<Participant> makeParticipant(const QString &name, const QString &nick)
    {
        return std::make_unique<Participant>(name, nick, server.port(), server.framedPort());
    }

    // Fills the registration dialog and presses OK.
    static void join(Participant &p)
    {
        p.window->SpeedButton1->click();
        client::ConnectDialog *connectDialog = p.window->connectDialog();
        connectDialog->Edit1->setText(p.name);
        connectDialog->Edit2->setText(p.nick);
        connectDialog->Edit3->setText(QStringLiteral("127.0.0.1"));
        QTest::mouseClick(connectDialog->BitBtn1, Qt::LeftButton);
    }

    static void type(Participant &p, const QString &line)
    {
        p.window->Edit1->setText(line);
        QTest::keyClick(p.window->Edit1, Qt::Key_Return);
    }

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
            QVERIFY(p->window->ModeratorMenu1->isEnabled());
        }

        // The operator switches moderator mode off and on: every client follows.
        operatorCommand("mode off");
        for (Participant *p : all) {
            QTRY_VERIFY_WITH_TIMEOUT(!p->state().ModeratorMode, Timeout);
            QVERIFY(p->hasLine(QStringLiteral("Moderator mode is off")));
        }
        // Off, "/moderator" is refused where it was typed and reaches nobody.
        type(*ann, QStringLiteral("/moderator"));
        QCOMPARE(ann->window->Edit1->text(), QStringLiteral("/moderator"));
        QCOMPARE(ann->lines().last(), QStringLiteral("Moderator mode is off"));
        QVERIFY(!ann->window->moderatorLoginDialog()->isVisible());
        operatorCommand("mode on");
        for (Participant *p : all) {
            QTRY_VERIFY_WITH_TIMEOUT(p->state().ModeratorMode, Timeout);
            QVERIFY(p->hasLine(QStringLiteral("Moderator mode is on: type /moderator to become a moderator")));
        }
        for (Participant *p : all)
            QVERIFY(!p->hasLine(QStringLiteral("<ann> /moderator")));

        // ann becomes moderator with the password.
        type(*ann, QStringLiteral("/Moderator"));
        client::ModeratorLoginDialog *moderatorLoginDialog = ann->window->moderatorLoginDialog();
        QVERIFY(moderatorLoginDialog->isVisible());
        setText(moderatorLoginDialog->Edit1, QStringLiteral("mod-pass"));
        moderatorLoginDialog->BitBtn1->click();
        QCOMPARE(ann->boxes, QStringList{QStringLiteral("Password anda salah")});
        QVERIFY(moderatorLoginDialog->isVisible());
        setText(moderatorLoginDialog->Edit1, QStringLiteral("Mod-Pass"));
        moderatorLoginDialog->BitBtn1->click();
        QVERIFY(!moderatorLoginDialog->isVisible());
        QVERIFY(ann->moderatorItemsShown());
        QVERIFY(ann->state().IsModerator);

        // ann kicks bob from ModeratorToolsDialog, naming herself; bob comes back at once.
        ann->window->SpeedButton11->click();
        client::ModeratorToolsDialog *moderatorToolsDialog = ann->window->moderatorToolsDialog();
        QVERIFY(moderatorToolsDialog->isVisible());
        QCOMPARE(moderatorToolsDialog->RadioGroup1Items->checkedId(), -1);
        setText(moderatorToolsDialog->Edit1, QStringLiteral("BOB"));
        setText(moderatorToolsDialog->Edit2, QStringLiteral("spam"));
        moderatorToolsDialog->BitBtn1->click();
        QCOMPARE(ann->boxes.last(), QStringLiteral("Enter your status"));
        moderatorToolsDialog->RadioGroup1Items->button(0)->click();
        moderatorToolsDialog->BitBtn1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!bob->connected(), Timeout);
        QCOMPARE(linesFrom(*bob, QStringLiteral("Anda di kick oleh ann"), 2),
                 (QStringList{QStringLiteral("Anda di kick oleh ann"), QStringLiteral("spam")}));
        QVERIFY(bob->window->isEnabled());
        for (Participant *p : {ann.get(), carl.get(), dan.get()})
            QTRY_VERIFY_WITH_TIMEOUT(p->hasLine(QStringLiteral("bob has quit")), Timeout);
        bob->window->SpeedButton1->click();
        bob->window->connectDialog()->BitBtn1->click();
        for (Participant *p : all)
            QTRY_COMPARE_WITH_TIMEOUT(p->online(), 4, Timeout);
        QTRY_COMPARE_WITH_TIMEOUT(bob->state().MyIndex, quint8(3), Timeout);

        // ann freezes carl, hidden: whatever sends is off for good in carl's
        // window; saving the chat and leaving are not.
        setText(moderatorToolsDialog->Edit4, QStringLiteral("carl"));
        moderatorToolsDialog->RadioGroup2Items->button(1)->click();
        moderatorToolsDialog->BitBtn3->click();
        QTRY_VERIFY_WITH_TIMEOUT(!carl->window->Edit1->isEnabled(), Timeout);
        QVERIFY(!carl->window->Connect1->isEnabled());
        QVERIFY(carl->window->SaveChat1->isEnabled());
        QVERIFY(carl->window->Exit1->isEnabled());
        QVERIFY(carl->hasLine(QStringLiteral("Anda di Frezze oleh ???")));
        QVERIFY(!carl->connected());
        for (Participant *p : {ann.get(), bob.get(), dan.get()})
            QTRY_COMPARE_WITH_TIMEOUT(p->online(), 3, Timeout);

        // ann sets the topic from KickTopicDialog, which every connected user reaches.
        ann->window->ModeratorMenu1->trigger();
        client::KickTopicDialog *kickTopicDialog = ann->window->kickTopicDialog();
        QVERIFY(kickTopicDialog->isVisible());
        setText(kickTopicDialog->Edit2, QStringLiteral("release day"));
        kickTopicDialog->BitBtn2->click();
        for (Participant *p : {ann.get(), bob.get(), dan.get()}) {
            QTRY_COMPARE_WITH_TIMEOUT(p->window->Label5->text(), QStringLiteral("release day"), Timeout);
            QCOMPARE(linesFrom(*p, QStringLiteral("Topic :release day"), 2),
                     (QStringList{QStringLiteral("Topic :release day"), QStringLiteral("Set by :ann")}));
        }

        // ann makes dan moderator; a kick aimed at dan then only warns him.
        setText(moderatorToolsDialog->Edit3, QStringLiteral("Dan"));
        moderatorToolsDialog->BitBtn2->click();
        QTRY_VERIFY_WITH_TIMEOUT(dan->hasLine(QStringLiteral("You were set moderator by ann")), Timeout);
        QVERIFY(dan->moderatorItemsShown());
        const QStringList annNicks{QStringLiteral("ann"), QStringLiteral("dan"), QStringLiteral("bob")};
        QStringList shown;
        for (int i = 0; i < ann->window->ListBox1->count(); ++i)
            shown.append(ann->window->ListBox1->item(i)->text());
        QCOMPARE(shown, annNicks);
        ann->window->ListBox1->setCurrentRow(1);
        ann->window->Kick1->trigger();
        QCOMPARE(kickTopicDialog->Edit1->text(), QStringLiteral("dan"));
        setText(kickTopicDialog->Edit3, QStringLiteral("try"));
        kickTopicDialog->BitBtn1->click();
        QTRY_COMPARE_WITH_TIMEOUT(dan->boxes, QStringList{QStringLiteral("You want to be kicked by ann")}, Timeout);
        QVERIFY(dan->connected());
        QVERIFY(dan->window->isEnabled());

        // A word game: bob starts it, ann is refused, dan wins.
        bob->window->SpeedButton4->click();
        client::StartGameDialog *bobGame = bob->window->startGameDialog();
        QVERIFY(bobGame->isVisible());
        setText(bobGame->Edit1, QStringLiteral("big cat"));
        setText(bobGame->Edit2, QStringLiteral("pets"));
        bobGame->BitBtn1->click();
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
        setText(annGame->Edit1, QStringLiteral("ox"));
        setText(annGame->Edit2, QStringLiteral("farm"));
        annGame->BitBtn1->click();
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
        QCOMPARE(dan->window->RichEdit1->colours().last(), QColor(0x00, 0x00, 0xFF)); // blue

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
};

QTEST_MAIN(TestModerationEndToEnd)
#include "tst_moderationendtoend.moc"
