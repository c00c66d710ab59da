#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace client {

// AboutBox, "About": the product's name and version, a rights line and an author line.
// Created hidden at start with the other windows and shown modeless; OK only
// hides it.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    QFrame *bevelPanel;      // Panel1: the bevelled panel
    QLabel *ProgramIcon;     // the large picture
    QLabel *ProductNameCaption;
    QLabel *ProductName;     // "Zem Chatting Program"
    QLabel *VersionCaption;
    QLabel *Version;         // "1.1"
    QLabel *smallPicture;    // Image1: the small picture
    QLabel *CopyrightCaption;
    QLabel *Copyright;       // the rights line
    QLabel *CommentsCaption;
    QLabel *Comments;        // the author line
    QPushButton *OKButton;

public Q_SLOTS:
    void OKButtonClick();
};

} // namespace client
