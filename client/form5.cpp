#include "form5.h"

namespace client {

Form5::Form5(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Change Nickname"));
    setModal(false);
}

} // namespace client
