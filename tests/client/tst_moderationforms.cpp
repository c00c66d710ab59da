// The moderator dialogs and the game dialog as windows: their controls, and
// that each button hands exactly its own fields to the core. The core runs
// over recording fakes.

#include "fakeclientports.h"
#include "wirebytes.h"

#include "moderatorlogindialog.h"
#include "moderatortoolsdialog.h"
#include "startgamedialog.h"
#include "kicktopicdialog.h"
#include "nickpicker.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using client::Dialog;

namespace {


QStringList captions(const QButtonGroup *group)
{
    QStringList out;
    for (int id = 0; id < 3; ++id)
        out.append(group->button(id)->text());
    return out;
}

} // namespace

class TestModerationForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passwordDialogMasksAndChecks()
    {
        fake::Client c;
        c.online({"ann", "bob"}, 0, "s\xC3\xA9same");
        client::ModeratorLoginDialog form(c.core);
        QCOMPARE(form.windowTitle(), QStringLiteral("Password"));
        QCOMPARE(form.Label1->text(), QStringLiteral("Enter Password :"));
        form.show();
        form.Edit1->insert(QStringLiteral("sésame"));
        QCOMPARE(form.Edit1->displayText(), QStringLiteral("******"));
        form.BitBtn1->click();
        QVERIFY(c.view.boxes.isEmpty());
        QVERIFY(c.state().IsModerator);
        QCOMPARE(c.view.hidden, QList<Dialog>{Dialog::ModeratorLogin});
    }

    // The same dialog on both transports shows the same: on the legacy port
    // the client checks the copy of the password, on the framed transport it
    // asks the server (which the test answers) and never holds the password.
    void passwordDialogOnBothTransports_data()
    {
        QTest::addColumn<bool>("framed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("answer"); // the framed server's answer
        QTest::addColumn<bool>("granted");
        QTest::newRow("legacy, right") << false << QStringLiteral("sésame") << QByteArray() << true;
        QTest::newRow("legacy, wrong case") << false << QStringLiteral("Sésame") << QByteArray() << false;
        QTest::newRow("framed, granted") << true << QStringLiteral("sésame") << chat::buildModeratorGranted() << true;
        QTest::newRow("framed, refused") << true << QStringLiteral("Sésame") << chat::buildModeratorRefused() << false;
    }

    void passwordDialogOnBothTransports()
    {
        QFETCH(bool, framed);
        QFETCH(QString, typed);
        QFETCH(QByteArray, answer);
        QFETCH(bool, granted);
        fake::Client c;
        c.link.framed = framed;
        // A framed server sends no password.
        c.online({"ann", "bob"}, 0, framed ? QByteArray() : QByteArray("s\xC3\xA9same"));
        client::ModeratorLoginDialog form(c.core);
        form.show();
        form.Edit1->setText(typed);
        form.BitBtn1->click();
        if (framed) {
            QCOMPARE(c.link.sent, QList<QByteArray>{wire("25" F4) + chat::toWire(typed)});
            // Nothing shows until the server answers.
            QVERIFY(c.view.boxes.isEmpty());
            QVERIFY(!c.state().IsModerator);
            c.core.onNotice(answer);
        } else {
            QVERIFY(c.link.sent.isEmpty());
        }
        QCOMPARE(c.state().IsModerator, granted);
        if (granted) {
            QVERIFY(c.view.boxes.isEmpty());
            QCOMPARE(c.view.hidden, QList<Dialog>{Dialog::ModeratorLogin});
        } else {
            QCOMPARE(c.view.boxes.size(), 1);
            QCOMPARE(c.view.boxes[0].text, QByteArray("Password anda salah"));
            QVERIFY(c.view.hidden.isEmpty());
            QCOMPARE(form.Edit1->text(), typed);
        }
    }

    void kickTopicDialog()
    {
        fake::Client c;
        c.online({"ann", "bob"}, 0);
        client::KickTopicDialog form(c.core);
        QCOMPARE(form.windowTitle(), QStringLiteral("Kick and Topic"));
        QCOMPARE(form.Label1->text(), QStringLiteral("Kick and Topic"));
        QCOMPARE(form.Label2->text(), QStringLiteral("Kick User"));
        QCOMPARE(form.Label3->text(), QStringLiteral("Reason :"));
        QCOMPARE(form.Label4->text(), QStringLiteral("Set Topic"));
        form.fillKickNick({1});
        QCOMPARE(form.Edit1->text(), QStringLiteral("bob"));
        form.fillKickNick({});
        QCOMPARE(form.Edit1->text(), QStringLiteral("bob"));
        form.Edit3->setText(QStringLiteral("späm"));
        form.Edit2->setText(QStringLiteral("topic"));
        form.BitBtn1->click();
        form.BitBtn2->click();
        QCOMPARE(c.link.sent, (QList<QByteArray>{wire("7" F4 "0" A7 "bob" E6 "sp\xC3\xA4m"),
                                                 wire("9" F4 "0" A7 "topic")}));
        form.show();
        form.BitBtn3->click();
        QVERIFY(form.isHidden());
    }

    void moderatorToolsDialog()
    {
        fake::Client c;
        c.online({"ann", "bob"}, 0);
        client::ModeratorToolsDialog form(c.core);
        QCOMPARE(form.windowTitle(), QStringLiteral("Moderator Tools"));
        QCOMPARE(form.Label1->text(), QStringLiteral("Moderator Tools"));
        // One line says what the choices of the status groups do.
        for (const char *choice : {"Known", "Unknown", "Totally Unknown"})
            QVERIFY(form.StatusHint->text().contains(QLatin1String(choice)));
        const QStringList items{QStringLiteral("Known"), QStringLiteral("Unknown"), QStringLiteral("Totally Unknown")};
        for (const QButtonGroup *g : {form.RadioGroup1Items, form.RadioGroup2Items}) {
            QCOMPARE(captions(g), items);
            QCOMPARE(g->checkedId(), -1);
        }
        QCOMPARE(form.RadioGroup1->title(), QStringLiteral("Status"));
        QCOMPARE(form.RadioGroup2->title(), QStringLiteral("Status"));
        QCOMPARE(form.CheckBox2->text(), QStringLiteral("Unknown "));
        QCOMPARE(form.CheckBox4->text(), QStringLiteral("Unknown "));
        QVERIFY(!form.CheckBox2->isChecked());
        QVERIFY(!form.CheckBox4->isChecked());
        QCOMPARE(form.Label2->text(), QStringLiteral("Kick User "));
        QCOMPARE(form.Label4->text(), QStringLiteral("Set Moderator To"));
        QCOMPARE(form.Label6->text(), QStringLiteral("Freeze User"));
        QCOMPARE(form.Label8->text(), QStringLiteral("Set Topic"));
        QCOMPARE(form.Label9->text(), QStringLiteral("Ghost Nick"));

        form.show();
        form.Edit1->setText(QStringLiteral("bob"));
        form.Edit2->setText(QStringLiteral("why"));
        form.BitBtn1->click(); // no status yet
        form.RadioGroup1Items->button(2)->click();
        form.BitBtn1->click();
        form.Edit3->setText(QStringLiteral("BOB"));
        form.CheckBox2->setChecked(true);
        form.BitBtn2->click();
        form.Edit4->setText(QStringLiteral("bob"));
        form.RadioGroup2Items->button(1)->click();
        form.BitBtn3->click();
        form.Edit5->setText(QStringLiteral("t"));
        form.BitBtn4->click();
        form.Edit6->setText(QStringLiteral("spook"));
        form.BitBtn6->click();
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].text, QByteArray("Enter your status"));
        QCOMPARE(c.link.sent, (QList<QByteArray>{wire("7" F4 GR A7 "bob" E6 "@"),
                                                 wire("8" F4 "?" A7 "BOB"),
                                                 wire("10" F4 "?" A7 "bob"),
                                                 wire("9" F4 "0" A7 "t")}));
        QCOMPARE(c.view.nick, QByteArray("spook"));
        QVERIFY(form.isVisible()); // stays open after sending
        form.BitBtn5->click();
        QVERIFY(form.isHidden());
    }

    // The nick to act on is picked from the users online: the picker's menu
    // (its own event loop) lists them, the one picked goes into the field.
    void nickPickedFromOnlineList()
    {
        fake::Client c;
        c.online({"ann", "b&b"}, 0);
        client::KickTopicDialog kickTopic(c.core);
        client::ModeratorToolsDialog tools(c.core);
        QStringList online{QStringLiteral("ann"), QStringLiteral("b&b")};
        const auto source = [&online] { return online; };
        kickTopic.setNickSource(source);
        tools.setNickSource(source);
        kickTopic.show();
        tools.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tools));
        const QList<std::pair<client::NickPicker *, QLineEdit *>> pickers = {
            {kickTopic.Edit1Picker, kickTopic.Edit1},
            {tools.Edit1Picker, tools.Edit1},
            {tools.Edit3Picker, tools.Edit3},
            {tools.Edit4Picker, tools.Edit4},
        };
        // Picks `caption` from the menu while it runs; what it offered.
        const auto pick = [](client::NickPicker *picker, const QString &caption) {
            QStringList offered;
            QTimer::singleShot(0, picker, [&offered, caption] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu);
                for (QAction *item : menu->actions()) {
                    offered.append(item->text());
                    if (item->text() == caption && item->isEnabled())
                        item->trigger();
                }
                menu->close();
            });
            QTest::mouseClick(picker, Qt::LeftButton);
            return offered;
        };
        for (const auto &[picker, field] : pickers) {
            field->setText(QStringLiteral("typed"));
            // An "&" in a nick is shown as it is, not as a mnemonic.
            QCOMPARE(pick(picker, QStringLiteral("b&&b")), (QStringList{QStringLiteral("ann"), QStringLiteral("b&&b")}));
            QCOMPARE(field->text(), QStringLiteral("b&b"));
        }
        // Nobody online: the menu says so and the field keeps its text.
        online.clear();
        QCOMPARE(pick(tools.Edit4Picker, QStringLiteral("Nobody online")), QStringList{QStringLiteral("Nobody online")});
        QCOMPARE(tools.Edit4->text(), QStringLiteral("b&b"));
        // The picked nick is what the kick sends.
        kickTopic.Edit3->setText(QStringLiteral("spam"));
        kickTopic.BitBtn1->click();
        QCOMPARE(c.link.sent.size(), 1);
        QVERIFY(c.link.sent[0].contains(A7 "b&b" E6));
    }

    void startGameDialog()
    {
        fake::Client c;
        c.online({"ann"}, 0);
        client::StartGameDialog form(c.core);
        QCOMPARE(form.windowTitle(), QStringLiteral("Game"));
        QCOMPARE(form.Label1->text(), QStringLiteral("Mystery Words :"));
        QCOMPARE(form.Label2->text(), QStringLiteral("Hint:"));
        form.show();
        form.Edit1->setText(QStringLiteral("ça va"));
        form.BitBtn1->click();
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].text, QByteArray("Missing Field Required"));
        form.Edit2->setText(QStringLiteral("greeting"));
        form.BitBtn1->click();
        QCOMPARE(c.link.sent.size(), 1);
        QVERIFY(c.link.sent[0].startsWith(QByteArray(wire("15" F4 "0" A7 "\xC3\xA7" "a va" E6))));
        QVERIFY(c.link.sent[0].endsWith(B1 "greeting"));
        QCOMPARE(c.view.hidden, QList<Dialog>{Dialog::StartGame});
        // The boxes keep their text for the next game.
        QCOMPARE(form.Edit1->text(), QStringLiteral("ça va"));
        form.BitBtn2->click();
        QVERIFY(form.isHidden());
    }
};

QTEST_MAIN(TestModerationForms)
#include "tst_moderationforms.moc"
