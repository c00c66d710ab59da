/*
 * Sets up the Private Message dialog's name and title and makes it modeless.
 */
#include "form6.h"

namespace client {

Form6::Form6(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Private Message"));
    setModal(false);
}

} // namespace client
