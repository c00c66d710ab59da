#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace client {

// A small question with Yes and Cancel: Yes runs what the subclass asks
// about, Cancel only hides the dialog.
class ConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    QLabel *questionLabel;     // Label1: the question
    QPushButton *yesButton;    // BitBtn1: Yes
    QPushButton *cancelButton; // BitBtn2: Cancel

public Q_SLOTS:
    virtual void onYesClicked() = 0;
    void onCancelClicked();

protected:
    ConfirmDialog(const QString &name, const QString &caption, const QString &question, QWidget *parent);
};

} // namespace client
