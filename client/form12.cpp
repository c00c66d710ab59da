/*
 * Sets up the Send File dialog's name and title and makes it modeless.
 */
#include "form12.h"

namespace client {

Form12::Form12(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("Send File"));
    setModal(false);
}

} // namespace client
