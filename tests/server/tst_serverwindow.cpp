// The server's windows on the offscreen platform, driven like an operator.

#include "fakeserverports.h"
#include "serverwindow.h"
#include "moderatorpassworddialog.h"
#include "moderatormodedialog.h"
#include "servercore.h"
#include "serversocketlink.h"
#include "wirebytes.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include <memory>

using server::ServerWindow;
using server::ServerCore;

// Each test slot builds its own window and core, through startWith or its own identical setup, and
// cleanup tears them down afterwards, so no state carries from one slot to the next.
class TestServerWindow : public QObject
{
    Q_OBJECT

private:
    // The core holds this link by reference, so it is declared before core and destroyed after it;
    // startWith replaces it by assignment, which also clears what it recorded and its connection
    // counter.
    FakeLink link;
    std::unique_ptr<ServerWindow> window;
    std::unique_ptr<ServerCore> core;

    // Looks a widget up by object name, searching children recursively; the result is null when no
    // child has that name.
    template <typename T>
    T *child(QWidget *parent, const char *name)
    {
        return parent->findChild<T *>(QString::fromLatin1(name));
    }
    QLineEdit *edit(QWidget *w, const char *name) { return child<QLineEdit>(w, name); }
    QLabel *label(QWidget *w, const char *name) { return child<QLabel>(w, name); }
    QListWidget *list(const char *name) { return child<QListWidget>(window.get(), name); }
    QPushButton *button(QWidget *w, const char *name) { return child<QPushButton>(w, name); }
    // Boxes are looked up under the main window, so the error and message boxes the tests read
    // must be children of it.
    QMessageBox *box(const char *name) { return child<QMessageBox>(window.get(), name); }

    // The server window over a fake link, active, with `users` registered.
    void startWith(int users)
    {
        link = FakeLink();
        window = std::make_unique<ServerWindow>();
        server::ServerSettings settings;
        // Giving the framed transport a password of its own lets the password dialog test check
        // that the legacy password may not be set to it.
        settings.FramedModeratorPassword = "k7mx-p2qa";
        core = std::make_unique<ServerCore>(link, *window, settings);
        // The window is given the core only after the core exists, because its buttons and dialogs
        // act on the core.
        window->setCore(core.get());
        window->show();
        // Activate is clicked before any user connects; layoutAndCaptions relies on this to find
        // the button disabled afterwards.
        QTest::mouseClick(button(window.get(), "Button1"), Qt::LeftButton);
        for (int i = 0; i < users; ++i) {
            // Each connection takes the link's next number, and the request below is sent from
            // position i, so these tests assume connection numbers and positions match (0, 1, 2
            // for three users).
            core->onConnected(link.connections++);
            // User i registers as nick "user<i>", name "Name" and host "host", which the list test
            // reads back (the third nick is "user2").
            core->onRequest(i, wire("1" F4 "user") + QByteArray::number(i) + GR "Name" BG "host");
        }
        // Discards everything sent during registration, so each test compares only the traffic it
        // causes itself.
        link.take();
    }

private Q_SLOTS:
    // Runs after every test function; the core goes first because it refers to the window.
    void cleanup()
    {
        core.reset();
        window.reset();
    }

    void layoutAndCaptions()
    {
        startWith(0);
        QCOMPARE(window->windowTitle(), QStringLiteral("Server"));
        QCOMPARE(label(window.get(), "Label4")->text(), QStringLiteral("User Name"));
        QCOMPARE(label(window.get(), "Label5")->text(), QStringLiteral("User Nick"));
        QCOMPARE(label(window.get(), "Label6")->text(), QStringLiteral("User Local Host"));
        QCOMPARE(button(window.get(), "Button1")->text(), QStringLiteral("&Activate"));
        QCOMPARE(button(window.get(), "Button2")->text(), QStringLiteral("&Deactivate"));
        QCOMPARE(button(window.get(), "Button3")->text(), QStringLiteral("&Close"));
        QCOMPARE(edit(window.get(), "Edit1")->text(), QStringLiteral("serverhost"));
        // Listening already: Activate is not offered again.
        QVERIFY(!button(window.get(), "Button1")->isEnabled());
    }

    void activateOnAPortInUseShowsTheErrorOnly()
    {
        // A listener holding a port that the system picks, so the server's own listen on that port
        // fails.
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::Any));
        server::ServerSettings settings;
        settings.port = taken.serverPort();
        settings.framedPort = 0;
        // The socket link reads the occupied port from these settings, while the core below is
        // given default settings.
        server::ServerSocketLink realLink(settings);
        ServerWindow realWindow;
        ServerCore realCore(realLink, realWindow, server::ServerSettings{});
        // The link reports socket events to the core and the window forwards clicks to it; both
        // are wired before the window is shown.
        realLink.attach(&realCore);
        realWindow.setCore(&realCore);
        realWindow.show();

        QTest::mouseClick(realWindow.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        auto *error = realWindow.findChild<QMessageBox *>(QStringLiteral("ErrorBox"));
        QVERIFY(error);
        QTRY_VERIFY(error->isVisible());
        QVERIFY(!error->text().isEmpty());
        // After a failed activation the window stays in its inactive state: empty host field, "0 "
        // in Label3, no moderator password, not listening, and Activate still offered.
        QVERIFY(realWindow.findChild<QLineEdit *>(QStringLiteral("Edit1"))->text().isEmpty());
        QCOMPARE(realWindow.findChild<QLabel *>(QStringLiteral("Label3"))->text(), QStringLiteral("0 "));
        QVERIFY(realCore.state().ModeratorPassword.isEmpty());
        QVERIFY(!realLink.isListening());
        QVERIFY(realWindow.findChild<QPushButton *>(QStringLiteral("Button1"))->isEnabled());

        // Closing the box lets the next error open a box of its own.
        error->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!error->isVisible());
        QTest::mouseClick(realWindow.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        QTRY_VERIFY(error->isVisible());
        // The box that reopens shows only the new error, without a count carried over from the
        // first one.
        QVERIFY(!error->text().contains(QStringLiteral("more error")));
    }

    // While the box is open further errors only count in its text; once it
    // is closed the next error has the box to itself.
    void errorsShareOneBox()
    {
        startWith(1);
        const QByteArray malformed = wire("3" F4 "x" GR "user0");
        core->onRequest(0, malformed);
        QTRY_VERIFY(box("ErrorBox")->isVisible());
        const QString first = box("ErrorBox")->text();
        // The text names the position the rejected request came from.
        QVERIFY2(first.startsWith(QStringLiteral("Request from position 0 dropped: ")), qPrintable(first));
        core->onRequest(0, malformed);
        // One further error adds the singular suffix; after three more the count is 4 and the
        // suffix turns plural.
        QCOMPARE(box("ErrorBox")->text(), first + QStringLiteral(" (1 more error)"));
        for (int i = 0; i < 3; ++i)
            core->onRequest(0, malformed);
        // Repeated errors reuse the one box instead of opening new ones.
        QCOMPARE(window->findChildren<QMessageBox *>(QStringLiteral("ErrorBox")).size(), 1);
        QCOMPARE(box("ErrorBox")->text(), first + QStringLiteral(" (4 more errors)"));

        box("ErrorBox")->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!box("ErrorBox")->isVisible());
        core->onRequest(0, malformed);
        QTRY_VERIFY(box("ErrorBox")->isVisible());
        // Once the box has been closed the count starts over, so the next error's text equals the
        // first one exactly.
        QCOMPARE(box("ErrorBox")->text(), first);
    }

    void listsFollowTheTableAndDeactivateEmptiesThem()
    {
        startWith(3);
        // Row by row the three lists hold the nick, the name and the host of each position, in
        // position order.
        QCOMPARE(list("ListBox2")->count(), 3);
        QCOMPARE(list("ListBox2")->item(2)->text(), QStringLiteral("user2"));
        QCOMPARE(list("ListBox1")->item(0)->text(), QStringLiteral("Name"));
        QCOMPARE(list("ListBox3")->item(1)->text(), QStringLiteral("host"));
        // The connection count label uses two spaces; compare "0 " after a failed activation.
        QCOMPARE(label(window.get(), "Label3")->text(), QStringLiteral("3  Connection(S)"));

        QTest::mouseClick(button(window.get(), "Button2"), Qt::LeftButton);
        for (const char *name : {"ListBox1", "ListBox2", "ListBox3"})
            QCOMPARE(list(name)->count(), 0);
        QVERIFY(label(window.get(), "Label3")->text().isEmpty());
        QVERIFY(edit(window.get(), "Edit1")->text().isEmpty());
        QVERIFY(button(window.get(), "Button1")->isEnabled());
        // Deactivate stops the link exactly once and clears the lists, the count and the host
        // field.
        QCOMPARE(link.stops, 1);
    }

    // Beside the three lists: whether the server holds each user for a
    // moderator, and the transport each came in on.
    void moderatorAndTransportColumns()
    {
        // Repeats startWith's setup by hand, because the transports have to be set before the
        // users connect.
        link = FakeLink();
        window = std::make_unique<ServerWindow>();
        server::ServerSettings settings;
        settings.FramedModeratorPassword = "k7mx-p2qa";
        core = std::make_unique<ServerCore>(link, *window, settings);
        window->setCore(core.get());
        window->show();
        QTest::mouseClick(button(window.get(), "Button1"), Qt::LeftButton);
        // Connections 1 and 2 come in framed; connection 0 keeps the link's default, which
        // ListBox5 shows as "legacy".
        link.transports[1] = chat::Transport::Framed;
        link.transports[2] = chat::Transport::Framed;
        for (int i = 0; i < 3; ++i) {
            core->onConnected(link.connections++);
            core->onRequest(i, wire("1" F4 "user") + QByteArray::number(i) + GR "Name" BG "host");
        }
        // Position 2 sends the framed moderator password, so its moderator column turns "yes";
        // framed position 1 shows "no" and legacy position 0 shows "unknown".
        core->onRequest(2, wire("25" F4 "k7mx-p2qa"));
        QCOMPARE(label(window.get(), "Label7")->text(), QStringLiteral("Moderator"));
        QCOMPARE(label(window.get(), "Label8")->text(), QStringLiteral("Transport"));
        const auto column = [this](const char *name) {
            QStringList out;
            for (int i = 0; i < list(name)->count(); ++i)
                out.append(list(name)->item(i)->text());
            return out;
        };
        QCOMPARE(column("ListBox4"), (QStringList{QStringLiteral("unknown"), QStringLiteral("no"), QStringLiteral("yes")}));
        QCOMPARE(column("ListBox5"), (QStringList{QStringLiteral("legacy"), QStringLiteral("framed"), QStringLiteral("framed")}));
        // Turning moderator mode off sets position 2 back to "no" and leaves position 0 at
        // "unknown".
        core->modeOff();
        QCOMPARE(column("ListBox4"), (QStringList{QStringLiteral("unknown"), QStringLiteral("no"), QStringLiteral("no")}));
        QTest::mouseClick(button(window.get(), "Button2"), Qt::LeftButton);
        QVERIFY(column("ListBox4").isEmpty() && column("ListBox5").isEmpty());
    }

    // Each row gives the three field texts, the message box expected (empty means none) and the
    // password the core must hold afterwards.
    void passwordDialog_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("password");
        // The old password differs from the held "mirvok" only in case, and the change is refused.
        QTest::newRow("wrong old password") << QStringLiteral("Mirvok") << QStringLiteral("a") << QStringLiteral("a")
                                            << QStringLiteral("Password Salah") << QByteArray("mirvok");
        QTest::newRow("entries differ") << QStringLiteral("mirvok") << QStringLiteral("a") << QStringLiteral("b")
                                        << QStringLiteral(" Password missmatch") << QByteArray("mirvok");
        QTest::newRow("the framed transport's password")
            << QStringLiteral("mirvok") << QStringLiteral("k7mx-p2qa") << QStringLiteral("k7mx-p2qa")
            << QStringLiteral("The legacy and the framed moderator passwords must differ: every legacy client is "
                              "sent the legacy one")
            << QByteArray("mirvok");
        // A non-ASCII password is stored and sent as its UTF-8 bytes, in which é is C3 A9.
        QTest::newRow("changed") << QStringLiteral("mirvok") << QStringLiteral("s\u00e9same")
                                 << QStringLiteral("s\u00e9same") << QString() << wire("s\xC3\xA9same");
    }

    void passwordDialog()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        QFETCH(QByteArray, password);
        startWith(2);
        server::ModeratorPasswordDialog *dialog = window->moderatorPasswordDialog();
        QVERIFY(!dialog->isVisible());
        // Double-clicking Label5 opens the password dialog; double-clicking Label4 opens the
        // moderator mode dialog.
        QTest::mouseDClick(label(window.get(), "Label5"), Qt::LeftButton);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Password"));
        QCOMPARE(edit(dialog, "Edit3")->echoMode(), QLineEdit::Password);

        edit(dialog, "Edit3")->setText(oldPassword);
        edit(dialog, "Edit1")->setText(newPassword);
        edit(dialog, "Edit2")->setText(repeat);
        QTest::mouseClick(button(dialog, "Button1"), Qt::LeftButton);

        // The dialog closes after OK whether or not the change was accepted.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(core->state().ModeratorPassword, password);
        if (message.isEmpty()) {
            // An accepted change is sent to both positions 0 and 1, and no message box is shown.
            QCOMPARE(link.take(), (QList<Sent>{{0, wire("13" F4) + password, 0}, {1, wire("13" F4) + password, 0}}));
            QVERIFY(!box("MessageBox")->isVisible());
        } else {
            // A refused change sends nothing and explains itself in a separate box named
            // MessageBox.
            QVERIFY(link.take().isEmpty());
            QTRY_VERIFY(box("MessageBox")->isVisible());
            QCOMPARE(box("MessageBox")->text(), message);
        }
        // The fields keep their text for the next opening.
        QCOMPARE(edit(dialog, "Edit1")->text(), newPassword);
    }

    // A framed moderator password the server has just made is shown once,
    // in a box that lets the chat go on and whose text can be copied.
    void newFramedPasswordShownOnce()
    {
        startWith(1);
        window->showNewFramedPassword(QStringLiteral("k7mx-p2qa-9dtw-hc4e"),
                                      QStringLiteral("/var/lib/lanchat/framed-moderator-password"));
        QMessageBox *shown = box("FramedPasswordBox");
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        // No modal widget is active, so the chat goes on while the password is shown.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(shown->text().contains(QStringLiteral("\n\nk7mx-p2qa-9dtw-hc4e\n\n")));
        QVERIFY(shown->text().contains(QStringLiteral("/var/lib/lanchat/framed-moderator-password")));
        QVERIFY(shown->textInteractionFlags() & Qt::TextSelectableByMouse);
        // The guard becomes null once the box is deleted: unlike the reused ErrorBox, this box
        // goes away after OK.
        QPointer<QMessageBox> gone(shown);
        shown->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!gone);
    }

    void passwordDialogCloseChangesNothing()
    {
        startWith(1);
        server::ModeratorPasswordDialog *dialog = window->moderatorPasswordDialog();
        QTest::mouseDClick(label(window.get(), "Label5"), Qt::LeftButton);
        edit(dialog, "Edit3")->setText(QStringLiteral("mirvok"));
        // Closing with Button2 changes nothing and sends nothing, even with the old password typed
        // in.
        QTest::mouseClick(button(dialog, "Button2"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QVERIFY(link.take().isEmpty());
    }

    void moderatorModeDialog()
    {
        startWith(2);
        server::ModeratorModeDialog *dialog = window->moderatorModeDialog();
        QTest::mouseDClick(label(window.get(), "Label4"), Qt::LeftButton);
        QTRY_VERIFY(dialog->isVisible());
        // Modeless: the main window still takes clicks.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(button(dialog, "BitBtn1")->text(), QStringLiteral("On"));
        QCOMPARE(button(dialog, "BitBtn2")->text(), QStringLiteral("Off"));

        // On hides the dialog and sends the held password, here the default "mirvok", to every
        // position.
        QTest::mouseClick(button(dialog, "BitBtn1"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(link.take(), (QList<Sent>{{0, wire("13" F4 "mirvok"), 0}, {1, wire("13" F4 "mirvok"), 0}}));

        QTest::mouseDClick(label(window.get(), "Label4"), Qt::LeftButton);
        // Off hides the dialog and sends each position a request with no text after the prefix.
        QTest::mouseClick(button(dialog, "BitBtn2"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(link.take(), (QList<Sent>{{0, wire("17" F4), 0}, {1, wire("17" F4), 0}}));
    }
};

QTEST_MAIN(TestServerWindow)
#include "tst_serverwindow.moc"
