/*
 * Builds a non-modal About box: a sunken panel that holds a large program picture, the product
 * name, the version beside a small picture, and two captioned lines of rights and author text,
 * above a centred OK button. Both pictures come from the desktop's icon theme, with a style icon
 * in their place when the theme lacks one. The box has a fixed size and is handed to
 * centreOnFirstShow when built.
 */
#include "aboutdialog.h"

#include "dialoglook.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace client {

namespace {

// Looks up the named theme icon; a null result falls back to the style's standard icon. The chosen
// icon is then drawn at the requested size.
QPixmap picture(const QWidget *widget, const char *themeIcon, QStyle::StandardPixmap fallback, QSize size)
{
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeIcon));
    if (icon.isNull())
        icon = widget->style()->standardIcon(fallback);
    return icon.pixmap(size);
}

// Each caption is a label in its parent's font, made bold, so captions stand apart from the plain
// value labels.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About"));
    // Non-modal: the other windows stay usable while the box is open.
    setModal(false);

    bevelPanel = new QFrame(this);
    bevelPanel->setObjectName(QStringLiteral("Panel1"));
    bevelPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevelPanel->setLineWidth(2);

    ProgramIcon = new QLabel(bevelPanel);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    // The 145 by 105 label is larger than the 96 by 96 picture it centres, which leaves a margin
    // around it.
    ProgramIcon->setFixedSize(145, 105);
    ProgramIcon->setAlignment(Qt::AlignCenter);
    ProgramIcon->setPixmap(picture(this, "network-workgroup", QStyle::SP_DriveNetIcon, QSize(96, 96)));

    ProductNameCaption = caption(tr("Product Name"), bevelPanel);
    ProductName = new QLabel(tr("Zem Chatting Program"), bevelPanel);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont big = ProductName->font();
    // A pixel size keeps the name 16 pixels tall whatever point size the default font has.
    big.setPixelSize(16);
    ProductName->setFont(big);
    VersionCaption = caption(tr("Version"), bevelPanel);
    Version = new QLabel(QStringLiteral("1.1"), bevelPanel);
    Version->setObjectName(QStringLiteral("Version"));
    smallPicture = new QLabel(bevelPanel);
    smallPicture->setObjectName(QStringLiteral("Image1"));
    smallPicture->setFixedSize(33, 33);
    smallPicture->setPixmap(picture(this, "avatar-default", QStyle::SP_ComputerIcon, QSize(32, 32)));
    CopyrightCaption = caption(tr("Rights"), bevelPanel);
    Copyright = new QLabel(tr("Free to use and to share on your own network."), bevelPanel);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    Copyright->setWordWrap(true);
    CommentsCaption = caption(tr("Author"), bevelPanel);
    Comments = new QLabel(tr("Written by the Zem Chatting developers."), bevelPanel);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);

    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);

    // The product name spans both columns, and the small picture spans the version's two rows in
    // column 1. Stretching column 0 pushes the picture to the right edge, and stretching row 4
    // keeps the rows at the top.
    auto *names = new QGridLayout;
    names->addWidget(ProductNameCaption, 0, 0, 1, 2);
    names->addWidget(ProductName, 1, 0, 1, 2);
    names->addWidget(VersionCaption, 2, 0);
    names->addWidget(Version, 3, 0);
    names->addWidget(smallPicture, 2, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    names->setColumnStretch(0, 1);
    names->setRowStretch(4, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(ProgramIcon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(names, 1);
    auto *lines = new QGridLayout;
    // Top alignment lines each caption up with the first line of its value when the value wraps.
    lines->addWidget(CopyrightCaption, 0, 0, Qt::AlignTop);
    lines->addWidget(Copyright, 0, 1);
    lines->addWidget(CommentsCaption, 1, 0, Qt::AlignTop);
    lines->addWidget(Comments, 1, 1);
    lines->setColumnStretch(1, 1);
    auto *panel = new QVBoxLayout(bevelPanel);
    panel->addLayout(top);
    panel->addSpacing(16);
    panel->addLayout(lines);
    panel->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    // Stretch factor 1 gives the panel all spare height inside the fixed size, so the button row
    // keeps its natural height.
    layout->addWidget(bevelPanel, 1);
    layout->addLayout(buttons);

    // A fixed dialog border: the box keeps its size.
    setFixedSize(417, 309);

    connect(OKButton, &QPushButton::clicked, this, &AboutDialog::OKButtonClick);
    centreOnFirstShow(this);
}

// Hiding keeps the dialog object alive, so it can be shown again.
void AboutDialog::OKButtonClick()
{
    hide();
}

} // namespace client
