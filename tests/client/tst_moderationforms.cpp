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


// Reads the captions of buttons 0, 1 and 2 in id order, so comparing the result also checks which
// id each caption is bound to; the later clicks on button(2) and button(1) depend on that order.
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
    // Typing six characters must show six mask characters. A correct password must then close the
    // dialog through the view, leaving no message box and making the user a moderator.
    void passwordDialogMasksAndChecks()
    {
        fake::Client c;
        // On the legacy port the client is given its own copy of the moderator password here. The
        // dialog's check is made against this copy.
        c.online({"ann", "bob"}, 0, "s\xC3\xA9same");
        client::ModeratorLoginDialog form(c.core);
        QCOMPARE(form.windowTitle(), QStringLiteral("Password"));
        QCOMPARE(form.passwordLabel->text(), QStringLiteral("Enter Password :"));
        form.show();
        form.passwordField->insert(QStringLiteral("sésame"));
        // The mask is checked on displayText, since text() still holds what was typed.
        QCOMPARE(form.passwordField->displayText(), QStringLiteral("******"));
        form.okButton->click();
        QVERIFY(c.view.boxes.isEmpty());
        QVERIFY(c.state().IsModerator);
        // The core hides the dialog exactly once, and only this dialog.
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

    // On the framed rows the request goes out at the click but the result waits for the answer fed
    // in below. On the legacy rows nothing is sent and the result is known at the click.
    void passwordDialogOnBothTransports()
    {
        QFETCH(bool, framed);
        QFETCH(QString, typed);
        QFETCH(QByteArray, answer);
        QFETCH(bool, granted);
        fake::Client c;
        // The transport is chosen before the session comes up, so the core reads it when it
        // registers.
        c.link.framed = framed;
        // A framed server sends no password.
        c.online({"ann", "bob"}, 0, framed ? QByteArray() : QByteArray("s\xC3\xA9same"));
        client::ModeratorLoginDialog form(c.core);
        form.show();
        form.passwordField->setText(typed);
        form.okButton->click();
        if (framed) {
            // The typed text goes out as it is. The "Sésame" row shows that no case folding
            // happens on the client.
            QCOMPARE(c.link.sent, QList<QByteArray>{wire("25" F4) + chat::toWire(typed)});
            // Nothing shows until the server answers.
            QVERIFY(c.view.boxes.isEmpty());
            QVERIFY(!c.state().IsModerator);
            // The server's answer is fed straight to the core, as the link would deliver it.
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
            // On refusal the dialog stays open and keeps the typed text, so the user can correct
            // it.
            QCOMPARE(form.passwordField->text(), typed);
        }
    }

    // Checks the captions, then that kick and topic each send one request built only from their
    // own fields.
    void kickTopicDialog()
    {
        fake::Client c;
        c.online({"ann", "bob"}, 0);
        client::KickTopicDialog form(c.core);
        QCOMPARE(form.windowTitle(), QStringLiteral("Kick and Topic"));
        QCOMPARE(form.headingLabel->text(), QStringLiteral("Kick and Topic"));
        QCOMPARE(form.kickLabel->text(), QStringLiteral("Kick User"));
        QCOMPARE(form.reasonLabel->text(), QStringLiteral("Reason :"));
        QCOMPARE(form.topicLabel->text(), QStringLiteral("Set Topic"));
        // Index 1 of the online list {"ann", "bob"} gives "bob".
        form.fillKickNick({1});
        QCOMPARE(form.kickNickField->text(), QStringLiteral("bob"));
        // An empty selection leaves the field as it was, not cleared.
        form.fillKickNick({});
        QCOMPARE(form.kickNickField->text(), QStringLiteral("bob"));
        form.reasonField->setText(QStringLiteral("späm"));
        form.topicField->setText(QStringLiteral("topic"));
        form.kickButton->click();
        form.topicButton->click();
        // The requests are sent in click order, and the reason keeps its non-ASCII letter.
        QCOMPARE(c.link.sent, (QList<QByteArray>{wire("7" F4 "0" A7 "bob" E6 "sp\xC3\xA4m"),
                                                 wire("9" F4 "0" A7 "topic")}));
        form.show();
        form.closeButton->click();
        // Close only hides the dialog, so the same object can be shown again.
        QVERIFY(form.isHidden());
    }

    // Each button sends just its own row's nick and status. A kick with no status chosen is
    // refused with a message box.
    void moderatorToolsDialog()
    {
        fake::Client c;
        c.online({"ann", "bob"}, 0);
        client::ModeratorToolsDialog form(c.core);
        QCOMPARE(form.windowTitle(), QStringLiteral("Moderator Tools"));
        QCOMPARE(form.headingLabel->text(), QStringLiteral("Moderator Tools"));
        // One line says what the choices of the status groups do.
        for (const char *choice : {"Known", "Unknown", "Totally Unknown"})
            QVERIFY(form.StatusHint->text().contains(QLatin1String(choice)));
        const QStringList items{QStringLiteral("Known"), QStringLiteral("Unknown"), QStringLiteral("Totally Unknown")};
        // Both groups offer the same three choices, and neither starts with one picked.
        for (const QButtonGroup *g : {form.kickStatusItems, form.freezeStatusItems}) {
            QCOMPARE(captions(g), items);
            QCOMPARE(g->checkedId(), -1);
        }
        QCOMPARE(form.kickStatusGroup->title(), QStringLiteral("Status"));
        QCOMPARE(form.freezeStatusGroup->title(), QStringLiteral("Status"));
        QCOMPARE(form.moderatorUnknownBox->text(), QStringLiteral("Unknown "));
        QCOMPARE(form.topicUnknownBox->text(), QStringLiteral("Unknown "));
        QVERIFY(!form.moderatorUnknownBox->isChecked());
        QVERIFY(!form.topicUnknownBox->isChecked());
        QCOMPARE(form.kickLabel->text(), QStringLiteral("Kick User "));
        QCOMPARE(form.setModeratorLabel->text(), QStringLiteral("Set Moderator To"));
        QCOMPARE(form.freezeLabel->text(), QStringLiteral("Freeze User"));
        QCOMPARE(form.topicLabel->text(), QStringLiteral("Set Topic"));
        QCOMPARE(form.ghostNickLabel->text(), QStringLiteral("Ghost Nick"));

        form.show();
        form.kickNickField->setText(QStringLiteral("bob"));
        form.reasonField->setText(QStringLiteral("why"));
        // This first kick has no status, so it only raises the "Enter your status" box and sends
        // nothing. That is why just one kick appears in the sent list.
        form.kickButton->click(); // no status yet
        form.kickStatusItems->button(2)->click();
        form.kickButton->click();
        // The nick is sent in upper case as typed, so the set-moderator request does not fold
        // case.
        form.moderatorNickField->setText(QStringLiteral("BOB"));
        form.moderatorUnknownBox->setChecked(true);
        form.setModeratorButton->click();
        form.freezeNickField->setText(QStringLiteral("bob"));
        // Button 1 ("Unknown") on freeze and the checked Unknown box on set-moderator lead to the
        // same status marker in the two requests.
        form.freezeStatusItems->button(1)->click();
        form.freezeButton->click();
        form.topicField->setText(QStringLiteral("t"));
        form.topicButton->click();
        form.ghostNickField->setText(QStringLiteral("spook"));
        // Ghost nick sends nothing. It only changes the nick the view holds, checked below.
        form.ghostNickButton->click();
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].text, QByteArray("Enter your status"));
        QCOMPARE(c.link.sent, (QList<QByteArray>{wire("7" F4 GR A7 "bob" E6 "@"),
                                                 wire("8" F4 "?" A7 "BOB"),
                                                 wire("10" F4 "?" A7 "bob"),
                                                 wire("9" F4 "0" A7 "t")}));
        QCOMPARE(c.view.nick, QByteArray("spook"));
        // Sending leaves the tools open for the next action, unlike the login and game dialogs.
        QVERIFY(form.isVisible()); // stays open after sending
        form.closeButton->click();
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
        // The source captures the list by reference, so clearing it later changes what every
        // picker offers.
        const auto source = [&online] { return online; };
        kickTopic.setNickSource(source);
        tools.setNickSource(source);
        kickTopic.show();
        tools.show();
        // The window must be exposed before a click on a picker can open its popup menu.
        QVERIFY(QTest::qWaitForWindowExposed(&tools));
        const QList<std::pair<client::NickPicker *, QLineEdit *>> pickers = {
            {kickTopic.kickNickPicker, kickTopic.kickNickField},
            {tools.kickNickPicker, tools.kickNickField},
            {tools.moderatorNickPicker, tools.moderatorNickField},
            {tools.freezeNickPicker, tools.freezeNickField},
        };
        // Picks `caption` from the menu while it runs; what it offered.
        const auto pick = [](client::NickPicker *picker, const QString &caption) {
            QStringList offered;
            // The zero timer fires inside the menu's own event loop, which the click below enters.
            // From there the open menu is found as the active popup.
            QTimer::singleShot(0, picker, [&offered, caption] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu);
                for (QAction *item : menu->actions()) {
                    offered.append(item->text());
                    // Only an enabled item is triggered. The "Nobody online" entry must therefore
                    // leave the field alone.
                    if (item->text() == caption && item->isEnabled())
                        item->trigger();
                }
                // The menu is closed whatever was picked, so the click's event loop ends and the
                // click returns.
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
        // With the list empty the menu holds just one entry, and the field keeps the nick picked
        // before.
        QCOMPARE(pick(tools.freezeNickPicker, QStringLiteral("Nobody online")), QStringList{QStringLiteral("Nobody online")});
        QCOMPARE(tools.freezeNickField->text(), QStringLiteral("b&b"));
        // The picked nick is what the kick sends.
        kickTopic.reasonField->setText(QStringLiteral("spam"));
        kickTopic.kickButton->click();
        QCOMPARE(c.link.sent.size(), 1);
        // The nick picked from the menu, "&" and all, is what the kick request carries.
        QVERIFY(c.link.sent[0].contains(A7 "b&b" E6));
    }

    // OK with the hint empty raises "Missing Field Required" and sends nothing. With both fields
    // filled, one request carries the words first and the hint last, then the dialog is hidden.
    void startGameDialog()
    {
        fake::Client c;
        c.online({"ann"}, 0);
        client::StartGameDialog form(c.core);
        QCOMPARE(form.windowTitle(), QStringLiteral("Game"));
        QCOMPARE(form.wordsLabel->text(), QStringLiteral("Mystery Words :"));
        QCOMPARE(form.hintLabel->text(), QStringLiteral("Hint:"));
        form.show();
        form.wordsField->setText(QStringLiteral("ça va"));
        form.okButton->click();
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].text, QByteArray("Missing Field Required"));
        form.hintField->setText(QStringLiteral("greeting"));
        form.okButton->click();
        // Only the second OK sent anything.
        QCOMPARE(c.link.sent.size(), 1);
        QVERIFY(c.link.sent[0].startsWith(QByteArray(wire("15" F4 "0" A7 "\xC3\xA7" "a va" E6))));
        QVERIFY(c.link.sent[0].endsWith(B1 "greeting"));
        QCOMPARE(c.view.hidden, QList<Dialog>{Dialog::StartGame});
        // The boxes keep their text for the next game.
        QCOMPARE(form.wordsField->text(), QStringLiteral("ça va"));
        form.cancelButton->click();
        QVERIFY(form.isHidden());
    }
};

// QTEST_MAIN builds a full QApplication, which the dialogs, windows and popup menus here require.
QTEST_MAIN(TestModerationForms)
#include "tst_moderationforms.moc"
