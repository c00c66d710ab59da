/*
 * Sets up the About dialog's name, title and modeless mode.
 */
#include "aboutbox.h"

namespace client {

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setModal(false);
}

} // namespace client
