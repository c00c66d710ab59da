#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace client {

class ClientCore;

// Form7, "Game": the mystery words and the hint of a new word game. The core checks
// the fields, scrambles the words and sends StartGame; the dialog only passes
// its texts on. Created hidden at start with the other windows and shown
// modeless; closing only hides it, so its fields keep their text.
class StartGameDialog : public QDialog
{
    Q_OBJECT
public:
    // Help context of the dialog's help topic.
    static constexpr int HelpContext = 9;

    StartGameDialog(ClientCore &core, QWidget *parent = nullptr);

    QLabel *wordsLabel;        // Label1: "Mystery Words :"
    QLabel *hintLabel;         // Label2: "Hint:"
    QLineEdit *wordsField;     // Edit1: mystery words, the answer
    QLineEdit *hintField;      // Edit2: hint
    QPushButton *okButton;     // BitBtn1: OK
    QPushButton *cancelButton; // BitBtn2: Cancel

public Q_SLOTS:
    void onOkClicked();
    void onCancelClicked();

private:
    ClientCore &m_core;
};

} // namespace client
