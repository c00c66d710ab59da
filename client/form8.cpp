#include "form8.h"

namespace client {

Form8::Form8(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Who Is?"));
    setModal(false);
}

} // namespace client
